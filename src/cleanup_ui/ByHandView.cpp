/*
 * Shows one card per cleanup guide from the audit model and keeps the cards in step with the
 * model. refresh runs at construction and whenever the report's sections or the running state
 * change. It reads the guides and reconciles m_shown, keyed by title, against them: it reuses
 * cards, updates their texts, moves them into the guides' order, and deletes cards whose titles
 * are gone. page() wraps a new view in a CleanupPage. Placeholder lines cover the cases where
 * there is no report, or a report with no guides.
 */
#include "cleanup_ui/ByHandView.h"

#include "audit/AuditText.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ByHandView::ByHandView(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model),
      m_noReport(new PageParts::NoReportLine(Text::tr("Run an audit first, to see what's here."))),
      m_nothing(PlainLabel::secondary(Text::tr("Nothing to do by hand."))), m_cards(new QVBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_noReport);
    column->addWidget(m_nothing);
    m_cards->setSpacing(16);
    column->addLayout(m_cards);
    connect(&model, &AuditModel::sectionsChanged, this, &ByHandView::refresh);
    connect(&model, &AuditModel::isRunningChanged, this, &ByHandView::refresh);
    refresh();
}

QWidget *ByHandView::page(AuditModel &model)
{
    return new CleanupPage(model, Text::tr("By Hand"), u"hand.point.up.left"_s, PageTint::byHand,
                           Text::tr("Some traces can only be cleared safely by the app that keeps them, or need a "
                                    "setting changed. Here's how, for each one the audit found."),
                           new ByHandView(model));
}

Card *ByHandView::card(const QString &title) const
{
    return m_shown.value(title).card;
}

void ByHandView::refresh()
{
    // A report counts as present once it has any sections.
    const bool hasReport = !m_model.sections().isEmpty();
    m_noReport->setVisible(!hasReport);
    m_noReport->setRunning(m_model.isRunning());
    m_guides = m_model.cleanupGuides();
    // Shown only for a report with no guides. Without a report, the no-report line shows instead.
    m_nothing->setVisible(hasReport && m_guides.isEmpty());

    QSet<QString> titles;
    for (qsizetype index = 0; index < m_guides.size(); ++index) {
        const CleanupGuide &guide = m_guides.at(index);
        titles.insert(guide.title);
        auto shown = m_shown.find(guide.title);
        // A guide that gains or loses its button is shown anew; its texts change in place.
        if (shown != m_shown.end() && (shown->open != nullptr) != guide.open.has_value()) {
            delete shown->card;
            m_shown.erase(shown);
            // Resetting to end makes the step below build a fresh card, with or without a button.
            shown = m_shown.end();
        }
        if (shown == m_shown.end())
            shown = m_shown.insert(guide.title, makeCard(guide));
        if (shown->steps->text() != guide.steps)
            shown->steps->setText(guide.steps);
        if (shown->open) {
            if (shown->open->text() != guide.openLabel)
                shown->open->setText(guide.openLabel);
            // The URL is written on every refresh. The button reads it only when clicked, so a
            // changed address takes effect without a new card.
            shown->open->setProperty("url", *guide.open);
        }
        // Example: when the guides go from [A, B] to [B, A], B is found at 1 and moved to 0. A is
        // then already at 1 and stays.
        if (m_cards->indexOf(shown->card) != index) {
            m_cards->removeWidget(shown->card);
            m_cards->insertWidget(int(index), shown->card);
        }
    }
    // Runs after every current title is known. Any card whose title is no longer among the guides
    // is deleted and unlisted.
    for (auto shown = m_shown.begin(); shown != m_shown.end();) {
        if (titles.contains(shown.key())) {
            ++shown;
        } else {
            delete shown->card;
            shown = m_shown.erase(shown);
        }
    }
}

ByHandView::GuideCard ByHandView::makeCard(const CleanupGuide &guide)
{
    // The steps label and button are kept so refresh can change them in place. The title label is
    // not kept, since the title is the card's key and never changes for it.
    GuideCard made{PageParts::card(6), PlainLabel::secondary(guide.steps, Theme::TextStyle::Callout), nullptr};
    made.card->content()->addWidget(PlainLabel::wrapping(AuditText::label(guide.title), Theme::TextStyle::Headline));
    made.card->content()->addWidget(made.steps);
    if (guide.open) {
        made.open = new QPushButton(guide.openLabel);
        made.open->setProperty("url", *guide.open);
        connect(made.open, &QPushButton::clicked, this,
                [open = made.open] { QDesktopServices::openUrl(open->property("url").toUrl()); });
        made.card->content()->addSpacing(2);
        made.card->content()->addWidget(made.open, 0, Qt::AlignLeft);
    }
    return made;
}
