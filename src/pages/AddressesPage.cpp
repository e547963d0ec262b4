/*
 * Builds the Remembered Addresses page: a CleanupPage with its title, symbol, tint and explanation
 * around an AddressesView on the same model.
 */
#include "pages/AddressesPage.h"

#include "cleanup_ui/CleanupPage.h"
#include "pages/AddressesView.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"

using namespace Qt::StringLiterals;

namespace AddressesPage {

CleanupPage *make(AuditModel &model)
{
    return new CleanupPage(model, Text::tr("Remembered Addresses"), u"at"_s, PageTint::addresses,
                           Text::tr("Mail, Messages and other apps remember everyone you've written to, so they can "
                                    "suggest them again, even people who aren't in your contacts and people you've "
                                    "removed. Forget the ones you no longer want suggested."),
                           new AddressesView(model));
}

} // namespace AddressesPage
