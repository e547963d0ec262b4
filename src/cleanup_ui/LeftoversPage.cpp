/*
 * Configures the Leftovers page: its title, symbol, tint and description go to the shared page
 * base, with a LeftoversView as the content that view returns. Each show starts a leftovers search
 * if the model holds no result yet.
 */
#include "cleanup_ui/LeftoversPage.h"

#include "cleanup_ui/LeftoversView.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"

LeftoversPage::LeftoversPage(AuditModel &model, QWidget *parent)
    : CleanupPage(model, Text::tr("Leftovers"), QStringLiteral("shippingbox"), PageTint::leftovers,
                  Text::tr("Support folders, caches, containers, saved windows and settings that apps leave behind when "
                           "they're deleted. Only items named for an app that isn't installed are listed, and nothing "
                           "from a company that still has an app on this Mac. Check each one before clearing it."),
                  new LeftoversView(model), parent),
      m_view(static_cast<LeftoversView *>(content()))
{
}

void LeftoversPage::showEvent(QShowEvent *event)
{
    CleanupPage::showEvent(event);
    // An empty result still counts as a result, so it does not trigger another search on later
    // shows.
    if (!model().leftovers())
        model().findLeftovers();
}
