#include "cleanup_ui/CleanupView.h"

#include "platform/SetTick.h"
#include "audit/AuditText.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/FigureLabel.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/DemoTarget.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/SectionIcon.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"
#include "widgets/SymbolView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

qint64 knownBytes(const QList<CleanupPlan> &plans)
{
    qint64 total = 0;
    for (const CleanupPlan &plan : plans)
        total += plan.bytes.value_or(0);
    return total;
}

FigureLabel *amountLabel(qint64 bytes)
{
    return FigureLabel::secondary(ByteCount::format(bytes), Theme::TextStyle::Callout);
}

QWidget *groupHeader(const QString &section, qint64 total)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *symbol = new SymbolView(SectionIcon::name(section));
    symbol->setTextStyle(Theme::TextStyle::Headline);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(PlainLabel::wrapping(AuditText::text(section), Theme::TextStyle::Headline), 1, Qt::AlignVCenter);
    if (total > 0)
        row->addWidget(amountLabel(total), 0, Qt::AlignVCenter);
    return header;
}

} // namespace

CleanupView::CleanupView(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model),
      m_noReport(new PageParts::NoReportLine(Text::tr("Run an audit first, to see what can be cleaned."))),
      m_report(new QWidget),
      m_freed(new StatTile({}, Text::tr("could be freed", "Below an amount of disk space"), u"arrow.down.right.circle"_s)),
      m_free(new StatTile({}, Text::tr("free on this Mac", "Below an amount of disk space"), u"internaldrive"_s)),
      m_chosen(new StatTile({}, Text::tr("chosen", "Below a count such as 3 of 12"), u"checklist"_s)),
      m_nothing(PlainLabel::secondary(Text::tr("Nothing here that Vellumark can clear."))), m_groups(new QWidget),
      m_groupsLayout(new QVBoxLayout(m_groups)), m_buttons(new QWidget),
      m_all(new QPushButton(Text::tr("Select All"))), m_none(new QPushButton(Text::tr("Select None"))),
      m_spinner(new Spinner), m_review(new QPushButton(Text::tr("Review…")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_noReport);
    column->addWidget(m_report);

    auto *report = new QVBoxLayout(m_report);
    report->setContentsMargins(0, 0, 0, 0);
    report->setSpacing(16);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    for (StatTile *tile : {m_freed, m_free, m_chosen})
        tiles->addWidget(tile, 1);
    report->addLayout(tiles);
    report->addWidget(m_nothing);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(16);
    report->addWidget(m_groups);

    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_all);
    buttons->addWidget(m_none);
    buttons->addStretch(1);
    buttons->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_review->setDefault(true);
    m_review->setObjectName(u"review"_s);
    demoTarget(m_review, u"review"_s);
    buttons->addWidget(m_review);
    report->addWidget(m_buttons);

    connect(m_all, &QPushButton::clicked, this, [this] {
        QSet<QString> all;
        for (const CleanupPlan &plan : m_model.cleanupPlans())
            all.insert(plan.title);
        m_model.setCleanupSelection(all);
    });
    connect(m_none, &QPushButton::clicked, this, [this] { m_model.setCleanupSelection({}); });
    connect(m_review, &QPushButton::clicked, &m_model, &AuditModel::reviewCleanup);

    for (auto changed : {&AuditModel::sectionsChanged, &AuditModel::editorWorkspacesChanged,
                         &AuditModel::isRunningChanged, &AuditModel::isCleaningChanged,
                         &AuditModel::freeSpaceNowChanged, &AuditModel::cleanupSelectionChanged})
        connect(&model, changed, this, &CleanupView::refresh);
    refresh();
}

QWidget *CleanupView::page(AuditModel &model)
{
    return new CleanupPage(
        model, Text::tr("Clean Up"), u"trash"_s, PageTint::cleanUp,
        Text::tr("Clear the traces other clean-up tools leave behind. You'll see exactly what goes before anything "
                 "changes. Files go to the Trash, databases are backed up for a week before entries are removed, and "
                 "an app's data is only touched while that app is quit. Your own documents and photos are never "
                 "touched."),
        new CleanupView(model));
}

CheckRow *CleanupView::row(const QString &title) const
{
    for (CheckRow *row : m_rows) {
        if (row->property("plan").toString() == title)
            return row;
    }
    return nullptr;
}

void CleanupView::refresh()
{
    const bool hasReport = !m_model.sections().isEmpty();
    m_noReport->setVisible(!hasReport);
    m_noReport->setRunning(m_model.isRunning());
    m_report->setVisible(hasReport);
    if (!hasReport)
        return;

    const qint64 reclaimable = m_model.reclaimable();
    m_freed->setValue(reclaimable <= 0 ? Text::tr("None", "No space could be freed") : ByteCount::format(reclaimable));
    m_free->setVisible(m_model.freeSpaceNow().has_value());
    if (m_model.freeSpaceNow())
        m_free->setValue(ByteCount::format(*m_model.freeSpaceNow()));
    m_chosen->setValue(Text::fill(Text::tr("%lld of %lld", "How many of the clean-ups are chosen, such as 3 of 12"),
                                  {qint64(m_model.cleanupSelection().size()), qint64(m_model.cleanupPlans().size())}));

    rebuildGroups();
    m_spinner->setVisible(m_model.isCleaning());
    m_review->setEnabled(!m_model.cleanupSelection().isEmpty() && !m_model.isCleaning() && !m_model.isRunning());
    showTicks();
}

void CleanupView::rebuildGroups()
{
    const QList<CleanupOptions::PlanGroup> groups = m_model.cleanupPlanGroups();
    // What is on show, sizes included: a new audit with the same plans keeps its rows.
    QStringList titles;
    for (const CleanupOptions::PlanGroup &group : groups) {
        titles.append(group.section);
        for (const CleanupPlan &plan : group.plans)
            titles.append(plan.title + u'\t' + QString::number(plan.bytes.value_or(-1)) + u'\t' + plan.detail);
    }
    m_nothing->setVisible(groups.isEmpty());
    m_groups->setVisible(!groups.isEmpty());
    m_buttons->setVisible(!groups.isEmpty());
    if (titles == m_shownTitles)
        return;
    m_shownTitles = titles;
    m_rows.clear();
    while (QLayoutItem *item = m_groupsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CleanupOptions::PlanGroup &group : groups) {
        Card *card = PageParts::card(10);
        card->content()->addWidget(groupHeader(group.section, knownBytes(group.plans)));
        for (const CleanupPlan &plan : group.plans) {
            auto *row = new CheckRow(AuditText::label(plan.title), plan.detail);
            row->setProperty("plan", plan.title);
            row->setObjectName(u"plan:"_s + plan.title);
            demoTarget(row, u"plan:"_s + plan.title);
            Theme::setTextStyle(row->titleLabel(), Theme::TextStyle::Body, QFont::Medium);
            if (plan.isPermanent)
                row->addTitleBadge(PageParts::permanentBadge(1));
            if (plan.bytes.value_or(0) > 0)
                row->addAccessory(amountLabel(*plan.bytes));
            connect(row, &CheckRow::toggled, this, [this, title = plan.title](bool on) {
                m_model.setCleanupSelection(withTick(m_model.cleanupSelection(), title, on));
            });
            card->content()->addWidget(row);
            m_rows.append(row);
        }
        m_groupsLayout->addWidget(card);
    }
}

void CleanupView::showTicks()
{
    for (CheckRow *row : m_rows) {
        const QSignalBlocker quiet(row);
        row->setChecked(m_model.cleanupSelection().contains(row->property("plan").toString()));
        row->setEnabled(!m_model.isCleaning());
    }
}
