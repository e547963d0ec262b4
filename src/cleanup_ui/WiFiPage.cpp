/*
 * Builds the Wi-Fi Networks page: the clean-up page frame gets its title, the "wifi" key, the page
 * tint, an explanatory paragraph and a new networks panel over the same model, and the caller
 * receives the page.
 */
#include "cleanup_ui/WiFiPage.h"

#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/WiFiNetworksView.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"

using namespace Qt::StringLiterals;

namespace WiFiPage {

CleanupPage *make(AuditModel &model)
{
    return new CleanupPage(model, Text::tr("Wi-Fi Networks"), u"wifi"_s, PageTint::wifi,
                           Text::tr("Every network this Mac has joined, which together show where it has been, and "
                                    "which iCloud Keychain shares with your other devices. Forgetting one means typing "
                                    "its password to join again; forgetting the one you're on now disconnects you. "
                                    "macOS asks for an administrator to remove them."),
                           new WiFiNetworksView(model));
}

} // namespace WiFiPage
