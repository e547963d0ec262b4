#include "cleanup_ui/CleanupView.h"

#include "platform/SetTick.h"
#include "audit/AuditText.h"
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "cleanup_ui/PlanRow.h"
#include "widgets/DemoTarget.h"
#include "widgets/FigureLabel.h"
#include "widgets/LayoutBatch.h"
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

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Rows made at once when many plans are new to the page (about a window's height), and after that
// on each turn of the event loop, so the window keeps drawing while a full report comes in.
constexpr qsizetype kFirstRows = 8;
constexpr qsizetype kRowsPerTurn = 4;

// The plans of the groups in order: those of the report they were grouped from.
QList<CleanupPlan> plansOf(const QList<CleanupOptions::PlanGroup> &groups)
{
    QList<CleanupPlan> plans;
    for (const CleanupOptions::PlanGroup &group : groups)
        plans.append(group.plans);
    return plans;
}

// Puts `widget` at `index` of `layout`, out of whatever layout it stood in.
void place(QBoxLayout *layout, QWidget *widget, int index)
{
    if (layout->indexOf(widget) == index)
        return;
    if (auto *card = qobject_cast<Card *>(widget->parentWidget()))
        card->content()->removeWidget(widget);
    layout->removeWidget(widget);
    layout->insertWidget(index, widget);
}

// The next widget after `widget` in its window's Tab chain that takes the focus, and whether the
// window's own place, where Tab starts, lies on the way.
std::pair<QWidget *, bool> nextTaker(QWidget *widget)
{
    bool wraps = false;
    QWidget *next = widget->nextInFocusChain();
    for (; next != widget && next->focusPolicy() == Qt::NoFocus; next = next->nextInFocusChain())
        wraps = wraps || next->isWindow();
    return {next, wraps};
}

// Puts `second` right after `first` in the Tab chain. The chain is a circle, and setTabOrder leaves
// `second` where it is when it already follows `first` round it, even across the window's place:
// there `second` is moved on by one first.
void follow(QWidget *first, QWidget *second)
{
    const auto [next, wraps] = nextTaker(first);
    if (next == second && wraps)
        QWidget::setTabOrder(nextTaker(second).first, second);
    QWidget::setTabOrder(first, second);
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
    m_moreRows.setInterval(0);
    connect(&m_moreRows, &QTimer::timeout, this, [this] { placeRows(kRowsPerTurn); });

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
                         &AuditModel::freeSpaceNowChanged})
        connect(&model, changed, this, &CleanupView::refresh);
    // A tick changes no plan: the plans on show stay as they are.
    connect(&model, &AuditModel::cleanupSelectionChanged, this, &CleanupView::showSelection);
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
    return m_rows.value(title);
}

void CleanupView::refresh()
{
    const bool hasReport = !m_model.sections().isEmpty();
    m_noReport->setVisible(!hasReport);
    m_noReport->setRunning(m_model.isRunning());
    m_report->setVisible(hasReport);
    if (!hasReport)
        return;

    // The plans are worked out once here; the figures and the groups all come from this reading.
    const QList<CleanupOptions::PlanGroup> groups = m_model.cleanupPlanGroups();
    const qint64 reclaimable = CleanupOptions::reclaimable(plansOf(groups));
    m_freed->setValue(reclaimable <= 0 ? Text::tr("None", "No space could be freed") : ByteCount::format(reclaimable));
    m_free->setVisible(m_model.freeSpaceNow().has_value());
    if (m_model.freeSpaceNow())
        m_free->setValue(ByteCount::format(*m_model.freeSpaceNow()));

    showGroups(groups);
    m_spinner->setVisible(m_model.isCleaning());
    showSelection();
}

void CleanupView::showSelection()
{
    qsizetype offered = 0;
    for (const CleanupOptions::PlanGroup &group : std::as_const(m_shown))
        offered += group.plans.size();
    m_chosen->setValue(Text::fill(Text::tr("%lld of %lld", "How many of the clean-ups are chosen, such as 3 of 12"),
                                  {qint64(m_model.cleanupSelection().size()), qint64(offered)}));
    m_review->setEnabled(!m_model.cleanupSelection().isEmpty() && !m_model.isCleaning() && !m_model.isRunning());
    showTicks();
}

void CleanupView::showGroups(const QList<CleanupOptions::PlanGroup> &groups)
{
    m_nothing->setVisible(groups.isEmpty());
    m_groups->setVisible(!groups.isEmpty());
    m_buttons->setVisible(!groups.isEmpty());

    QSet<QString> titles;
    for (const CleanupOptions::PlanGroup &group : groups) {
        for (const CleanupPlan &plan : group.plans)
            titles.insert(plan.title);
    }
    const FocusPlace focus = focusPlace(titles);
    m_shown = groups;
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (titles.contains(row.key())) {
            ++row;
        } else {
            delete row.value();
            row = m_rows.erase(row);
        }
    }
    placeRows(kFirstRows);
    restoreFocus(focus);
}

CleanupView::FocusPlace CleanupView::focusPlace(const QSet<QString> &kept) const
{
    FocusPlace place{window()->focusWidget(), false, nullptr};
    const QList<PlanRow *> rows = rowsInOrder();
    const auto focused = std::find_if(rows.cbegin(), rows.cend(),
                                      [&place](const PlanRow *row) { return row->isAncestorOf(place.widget); });
    if (focused == rows.cend())
        return {};
    place.rowGoes = !kept.contains((*focused)->planTitle());
    for (auto row = focused; place.rowGoes && row != rows.cbegin() && !place.above;) {
        --row;
        if (kept.contains((*row)->planTitle()))
            place.above = *row;
    }
    return place;
}

void CleanupView::restoreFocus(const FocusPlace &place)
{
    if (!place.rowGoes) {
        if (place.widget && window()->focusWidget() != place.widget)
            place.widget->setFocus();
        return;
    }
    const QList<PlanRow *> rows = rowsInOrder();
    const qsizetype index = place.above ? rows.indexOf(place.above.data()) + 1 : 0;
    QList<QWidget *> heirs;
    if (index < rows.size())
        heirs.append(rows.at(index)->box());
    if (place.above)
        heirs.append(place.above->box());
    heirs.append(m_all);
    for (QWidget *heir : std::as_const(heirs)) {
        if (heir->isVisibleTo(this) && heir->isEnabled()) {
            heir->setFocus();
            return;
        }
    }
}

void CleanupView::placeRows(qsizetype budget)
{
    // A row shown in a shown card would lay out the card and the page above it before it shows.
    LayoutBatch batch(m_groupsLayout);
    bool waiting = false;
    QSet<QString> sections;
    int cardIndex = 0;
    for (const CleanupOptions::PlanGroup &group : std::as_const(m_shown)) {
        sections.insert(group.section);
        auto card = m_cards.find(group.section);
        if (card == m_cards.end())
            card = m_cards.insert(group.section, makeCard(group.section));
        const qint64 total = CleanupOptions::reclaimable(group.plans);
        card->total->setText(total > 0 ? ByteCount::format(total) : QString());
        card->total->setVisible(total > 0);
        place(m_groupsLayout, card->card, cardIndex++);

        int rowIndex = 1;  // after the header
        batch.hold(card->card->content());
        for (const CleanupPlan &plan : group.plans) {
            PlanRow *row = m_rows.value(plan.title);
            if (row) {
                row->setPlan(plan);
            } else if (budget > 0) {
                row = makeRow(plan);
                --budget;
            } else {
                waiting = true;
                continue;
            }
            place(card->card->content(), row, rowIndex++);
            row->show();
        }
        // A card shows once it has a row to show.
        card->card->setVisible(rowIndex > 1);
    }
    // Only now: a row kept may have stood on a card of a section that has left.
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (sections.contains(card.key())) {
            ++card;
        } else {
            // The held layout would not notice the card go.
            m_groupsLayout->removeWidget(card->card);
            delete card->card;
            card = m_cards.erase(card);
        }
    }
    chainRows();
    if (waiting) {
        m_moreRows.start();
    } else {
        m_moreRows.stop();
    }
}

QList<PlanRow *> CleanupView::rowsInOrder() const
{
    QList<PlanRow *> rows;
    for (const CleanupOptions::PlanGroup &group : std::as_const(m_shown)) {
        for (const CleanupPlan &plan : group.plans) {
            if (PlanRow *row = m_rows.value(plan.title))
                rows.append(row);
        }
    }
    return rows;
}

// A row joins the Tab chain at the end of the window's when it is made, wherever its plan stands.
// The rows are threaded after the buttons first and the buttons then after the rows, so the whole
// run takes the place the buttons had, between what comes before the page's content and after it.
void CleanupView::chainRows()
{
    QWidget *previous = m_review;
    const auto next = [&previous](QWidget *widget) {
        follow(previous, widget);
        previous = widget;
    };
    for (PlanRow *row : rowsInOrder())
        next(row->box());
    for (QWidget *button : {m_all, m_none, m_review})
        next(button);
}

PlanRow *CleanupView::makeRow(const CleanupPlan &plan)
{
    auto *row = new PlanRow(plan);
    row->setChecked(m_model.cleanupSelection().contains(plan.title));
    row->setEnabled(!m_model.isCleaning());
    connect(row, &CheckRow::toggled, this, [this, title = plan.title](bool on) {
        m_model.setCleanupSelection(withTick(m_model.cleanupSelection(), title, on));
    });
    m_rows.insert(plan.title, row);
    return row;
}

CleanupView::GroupCard CleanupView::makeCard(const QString &section)
{
    GroupCard made{PageParts::card(10), FigureLabel::secondary({}, Theme::TextStyle::Callout)};
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *symbol = new SymbolView(SectionIcon::name(section));
    symbol->setTextStyle(Theme::TextStyle::Headline);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(PlainLabel::wrapping(AuditText::text(section), Theme::TextStyle::Headline), 1, Qt::AlignVCenter);
    made.total->setVisible(false);
    row->addWidget(made.total, 0, Qt::AlignVCenter);
    made.card->content()->addWidget(header);
    return made;
}

void CleanupView::showTicks()
{
    for (PlanRow *row : std::as_const(m_rows)) {
        const QSignalBlocker quiet(row);
        row->setChecked(m_model.cleanupSelection().contains(row->planTitle()));
        row->setEnabled(!m_model.isCleaning());
    }
}
