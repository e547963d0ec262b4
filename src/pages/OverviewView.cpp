/*
 * Builds the scrolling overview page: the figures header, a divider, a "since your last audit"
 * block of change rows, and one row per report section under a heading. Refreshes come three ways:
 * showEvent and isRunningChanged refresh everything at once, section and workspace changes are
 * deferred through m_refresh and dropped while the page is hidden, and changes or a new audit date
 * redo only the changes block. Both row lists go through RowList::update, which is given a factory
 * that builds, adds and wires a new row and an updater that rewrites an existing one. A clicked
 * row looks up its index in the model's current list at click time.
 */
#include "pages/OverviewView.h"

#include "widgets/AuditingLabel.h"
#include "pages/OverviewHeader.h"
#include "pages/OverviewRow.h"
#include "widgets/RowList.h"
#include "widgets/SectionIcon.h"
#include "model/AuditModel.h"
#include "audit/AuditText.h"
#include "platform/DateStyle.h"
#include "platform/Text.h"
#include "widgets/PageColumn.h"
#include "widgets/PlainLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Pairs a change kind with its symbol and colour for the lookup in look().
struct KindLook
{
    AuditChange::Kind kind;
    OverviewView::ChangeLook look;
};

// Orange marks more traces than before, green fewer.
constexpr std::array kindLooks{
    KindLook{AuditChange::Kind::appeared, {u"plus.circle.fill", Theme::Color::Orange}},
    KindLook{AuditChange::Kind::gone, {u"minus.circle.fill", Theme::Color::Green}},
    KindLook{AuditChange::Kind::more, {u"arrow.up.circle.fill", Theme::Color::Orange}},
    KindLook{AuditChange::Kind::fewer, {u"arrow.down.circle.fill", Theme::Color::Green}},
    KindLook{AuditChange::Kind::grew, {u"arrow.up.circle.fill", Theme::Color::Orange}},
    KindLook{AuditChange::Kind::shrank, {u"arrow.down.circle.fill", Theme::Color::Green}},
};

// Shared by the section titles and the Overview/Auditing heading so their text lines up.
constexpr QMargins headingInset{8, 10, 8, 4};

QLabel *sectionTitle(const QString &text)
{
    QLabel *label = PlainLabel::make(text, Theme::TextStyle::Subheadline, QFont::DemiBold);
    Theme::setTextColor(label, Theme::Color::Secondary);
    label->setContentsMargins(headingInset);
    return label;
}

QLabel *secondaryLine(const QString &text)
{
    QLabel *label = PlainLabel::wrapping(text);
    Theme::setTextColor(label, Theme::Color::Secondary);
    label->setContentsMargins(8, 4, 8, 4);
    return label;
}

} // namespace

OverviewView::OverviewView(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_scroll(new QScrollArea), m_column(new QWidget),
      m_header(new OverviewHeader(model)), m_changes(new QWidget), m_changesTitle(sectionTitle({})),
      m_nothing(secondaryLine(Text::tr("Nothing has changed."))), m_changeList(new QVBoxLayout),
      m_more(secondaryLine({})), m_sectionsTitle(PlainLabel::make(Text::tr("Overview"))),
      m_auditing(new AuditingLabel(Text::tr("Auditing"))), m_sectionList(new QVBoxLayout)
{
    auto *headerArea = new QWidget;
    auto *headerColumn = new QVBoxLayout(headerArea);
    headerColumn->setContentsMargins(20, 14, 20, 12);
    headerColumn->addWidget(m_header);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    Theme::setTextColor(divider, Theme::Color::Separator);

    auto *changes = new QVBoxLayout(m_changes);
    changes->setContentsMargins(0, 0, 0, 0);
    changes->setSpacing(0);
    changes->addWidget(m_changesTitle);
    changes->addWidget(m_nothing);
    m_changeList->setSpacing(0);
    changes->addLayout(m_changeList);
    changes->addWidget(m_more);

    // "Overview" and the "Auditing" that stands in for it during an audit share one inset, so the
    // heading stays in place when the audit ends.
    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(headingInset);
    headingRow->setSpacing(0);
    // Both labels sit in the same row; refreshSections shows only one of them at a time.
    for (QWidget *title : {static_cast<QWidget *>(m_sectionsTitle), static_cast<QWidget *>(m_auditing)}) {
        Theme::setTextStyle(title, Theme::TextStyle::Subheadline, QFont::DemiBold);
        Theme::setTextColor(title, Theme::Color::Secondary);
        headingRow->addWidget(title, 0, Qt::AlignLeft);
    }
    headingRow->addStretch(1);
    m_sectionList->setSpacing(0);

    auto *list = new QVBoxLayout;
    list->setContentsMargins(12, 4, 12, 12);
    list->setSpacing(0);
    list->addWidget(m_changes);
    list->addWidget(heading);
    list->addLayout(m_sectionList);

    // The figures and quick actions scroll with the list: at the smallest window they would
    // otherwise leave room for only a few rows.
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(headerArea);
    column->addWidget(divider);
    column->addLayout(list);
    column->addStretch(1);
    PageColumn::frame(m_scroll, m_column);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_scroll);

    // Section and workspace changes take the deferred path; the running state refreshes at once
    // because it dims the header and swaps the heading.
    connect(&model, &AuditModel::sectionsChanged, this, &OverviewView::scheduleRefresh);
    connect(&model, &AuditModel::editorWorkspacesChanged, this, &OverviewView::scheduleRefresh);
    connect(&model, &AuditModel::isRunningChanged, this, &OverviewView::refreshNow);
    connect(&model, &AuditModel::changesSinceLastChanged, this, &OverviewView::refreshChanges);
    connect(&model, &AuditModel::lastAuditDateChanged, this, &OverviewView::refreshChanges);
    refreshNow();
}

// Findings neither found nor blocked count as not present, and zero counts are left out. With 5
// findings, 2 found and 0 blocked this gives "2 with traces, 3 not present"; a section with no
// findings reads "Nothing checked".
QString OverviewView::summary(const ReportSection &section)
{
    const qsizetype found = section.foundCount();
    const qsizetype blocked = section.blockedCount();
    const qsizetype missing = section.findings.size() - found - blocked;
    QStringList parts;
    if (found > 0)
        parts << Text::fill(Text::tr("%lld with traces"), {qint64(found)});
    if (blocked > 0)
        parts << Text::fill(Text::tr("%lld blocked"), {qint64(blocked)});
    if (missing > 0)
        parts << Text::fill(Text::tr("%lld not present"), {qint64(missing)});
    if (parts.isEmpty())
        return Text::tr("Nothing checked");
    return parts.join(Text::tr(", ", "Between the parts of a short list, such as \"2 with traces, 3 not present\". "
                                     "Japanese uses 、"));
}

OverviewView::ChangeLook OverviewView::look(AuditChange::Kind kind)
{
    for (const KindLook &entry : kindLooks) {
        if (entry.kind == kind)
            return entry.look;
    }
    // A kind missing from the table falls back to the first entry's look.
    return kindLooks.front().look;
}

void OverviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshNow();
}

// Nothing is queued while hidden, since showEvent calls refreshNow.
void OverviewView::scheduleRefresh()
{
    // A hidden page catches up when it is shown.
    if (isVisible())
        m_refresh.schedule();
}

void OverviewView::refreshNow()
{
    // Any pending deferred refresh is cancelled because this call does all of its work.
    m_refresh.cancel();
    m_header->refresh();
    refreshChanges();
    refreshSections();
}

void OverviewView::refreshChanges()
{
    const std::optional<QDateTime> &date = m_model.lastAuditDate();
    // The block hides while an audit runs, but its texts are still updated whenever a date exists.
    m_changes->setVisible(date && !m_model.isRunning());
    if (!date)
        return;
    const QString when = DateStyle::abbreviatedWithTime(*date);
    m_changesTitle->setText(Text::fill(Text::tr("Since your last audit, %@"), {when}));

    const QList<AuditChange> &changes = m_model.changesSinceLast();
    m_nothing->setVisible(changes.isEmpty());
    // Rows are capped at shownChanges: if the cap were 5, 12 changes would give 5 rows and "And 7
    // more changes."
    const qsizetype shown = std::min(changes.size(), shownChanges);
    const auto showChange = [&](OverviewRow *row, qsizetype i) {
        const AuditChange &change = changes.at(i);
        const ChangeLook kind = look(change.kind);
        row->set(kind.symbol.toString(), kind.color, AuditText::label(change.label),
                 Text::fill(Text::tr("%@: %@"), {AuditText::text(change.section), change.text}));
    };
    RowList::update(
        m_changeRows, shown,
        [&](qsizetype i) {
            auto *row = new OverviewRow(false);
            m_changeList->addWidget(row);
            // The row keeps its index rather than the change, so a click reads the model's list as
            // it is now; an index past its end does nothing.
            connect(row, &OverviewRow::clicked, this, [this, i] {
                const QList<AuditChange> &current = m_model.changesSinceLast();
                if (i < current.size())
                    m_model.setSelection(current.at(i).section);
            });
            showChange(row, i);
            return row;
        },
        showChange);
    const qsizetype more = changes.size() - shown;
    m_more->setVisible(more > 0);
    if (more > 0)
        m_more->setText(Text::fill(Text::tr("And %lld more changes."), {qint64(more)}));
}

void OverviewView::refreshSections()
{
    const bool running = m_model.isRunning();
    m_sectionsTitle->setVisible(!running);
    m_auditing->setVisible(running);

    const QList<ReportSection> &sections = m_model.sections();
    const auto showSection = [&](OverviewRow *row, qsizetype i) {
        const ReportSection &section = sections.at(i);
        // Section rows pass no colour for their symbol, unlike change rows.
        row->set(SectionIcon::name(section.title), std::nullopt, AuditText::text(section.title), summary(section));
    };
    RowList::update(
        m_sectionRows, sections.size(),
        [&](qsizetype i) {
            auto *row = new OverviewRow(true);
            m_sectionList->addWidget(row);
            // As with change rows, the section is found by index at click time, and an index past
            // the end is ignored.
            connect(row, &OverviewRow::clicked, this, [this, i] {
                const QList<ReportSection> &current = m_model.sections();
                if (i < current.size())
                    m_model.setSelection(current.at(i).title);
            });
            showSection(row, i);
            return row;
        },
        showSection);
}
