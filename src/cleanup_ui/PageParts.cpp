/*
 * Builds the small widgets the clean-up pages share: the "Permanent" capsule, a padded card that
 * is as wide as the page but no taller than its contents, and a line that switches between an
 * auditing indicator and a request text. Each builder returns a new widget with no parent, for the
 * caller to place.
 */
#include "cleanup_ui/PageParts.h"

#include "platform/Text.h"
#include "widgets/CapsuleBadge.h"

#include "platform/Text.h"
#include "widgets/AuditingLabel.h"
#include "widgets/PlainLabel.h"

#include <QVBoxLayout>

namespace PageParts {

QWidget *permanentBadge(int verticalPadding)
{
    auto *badge = new CapsuleBadge(Text::tr("Permanent"), Theme::Color::Primary);
    badge->setFont(Theme::font(Theme::TextStyle::Caption, QFont::Medium));
    badge->setPadding(6, verticalPadding);
    badge->setFill(Theme::Color::Orange, 0.2);
    return badge;
}

Card *card(int spacing)
{
    auto *card = new Card;
    card->setPadding({14, 14, 14, 14});
    card->content()->setSpacing(spacing);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return card;
}

NoReportLine::NoReportLine(const QString &request, QWidget *parent)
    : QWidget(parent), m_auditing(new AuditingLabel(Text::tr("Auditing"))), m_request(PlainLabel::secondary(request))
{
    Theme::setTextColor(m_auditing, Theme::Color::Secondary);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_auditing, 0, Qt::AlignLeft);
    layout->addWidget(m_request);
    // Starts idle, so the request text shows and the auditing label stays hidden until
    // setRunning(true).
    setRunning(false);
}

void NoReportLine::setRunning(bool running)
{
    m_auditing->setVisible(running);
    m_request->setVisible(!running);
}

} // namespace PageParts
