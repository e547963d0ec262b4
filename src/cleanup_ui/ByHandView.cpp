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
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool sameGuides(const QList<CleanupGuide> &a, const QList<CleanupGuide> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const CleanupGuide &x, const CleanupGuide &y) {
        return x.title == y.title && x.steps == y.steps && x.open == y.open && x.openLabel == y.openLabel;
    });
}

} // namespace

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

void ByHandView::refresh()
{
    const bool hasReport = !m_model.sections().isEmpty();
    m_noReport->setVisible(!hasReport);
    m_noReport->setRunning(m_model.isRunning());
    const QList<CleanupGuide> guides = m_model.cleanupGuides();
    m_nothing->setVisible(hasReport && guides.isEmpty());
    if (sameGuides(guides, m_guides))
        return;
    m_guides = guides;
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CleanupGuide &guide : guides) {
        Card *card = PageParts::card(6);
        card->content()->addWidget(PlainLabel::wrapping(AuditText::label(guide.title), Theme::TextStyle::Headline));
        card->content()->addWidget(PlainLabel::secondary(guide.steps, Theme::TextStyle::Callout));
        if (guide.open) {
            auto *open = new QPushButton(guide.openLabel);
            connect(open, &QPushButton::clicked, this, [url = *guide.open] { QDesktopServices::openUrl(url); });
            card->content()->addSpacing(2);
            card->content()->addWidget(open, 0, Qt::AlignLeft);
        }
        m_cards->addWidget(card);
    }
}
