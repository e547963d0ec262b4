/*
 * Builds and drives the Word Search page as a lazily made column. Its header holds the query,
 * progress, error, summary, filters and site bar, its rows are the result lines, and its footer
 * lists places without matches. Model signals either schedule `layOutResults` through `m_refresh`
 * or update the controls, the site bar or the ticks directly. `layOutResults` recomputes the lines
 * and maps each one by key to an already made row, so `moveRows` can keep that row and update it
 * with `refreshRow`. Any other line gets a new row from `makeRow`. `makeRow` records each site
 * tick in `m_boxes`, which `showTicks` uses to change ticks without making rows again. `estimate`
 * sizes rows not made yet from the line heights of `measureLines`.
 */
#include "pages/SearchView.h"

#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "pages/SearchResultCard.h"
#include "platform/SetTick.h"
#include "platform/Text.h"
#include "widgets/ClampedLabel.h"
#include "widgets/Card.h"
#include "widgets/PageColumn.h"
#include "widgets/PageHeader.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/RowList.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int spacing = 16;

QHBoxLayout *bareRow(QWidget *owner, int between = -1)
{
    // A negative `between` leaves the layout's default spacing.
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    if (between >= 0)
        row->setSpacing(between);
    return row;
}

// The rows of one kind among those made.
template <typename Row>
QList<Row *> madeRows(const QList<QWidget *> &rows)
{
    QList<Row *> found;
    for (QWidget *row : rows) {
        // `dynamic_cast` skips rows of other kinds and keeps the made rows in their order.
        if (auto *kind = dynamic_cast<Row *>(row))
            found.append(kind);
    }
    return found;
}

} // namespace

// The controls and the lines above the results are the column's header; the places without
// matches its footer; the results' rows carry their own space above them.
SearchView::SearchView(AuditModel &model, QWidget *parent)
    : LazyColumn(0, parent), m_model(model), m_field(new QLineEdit), m_search(new QPushButton(Text::tr("Search"))),
      m_stop(new QPushButton(Text::tr("Stop"))), m_progress(new QWidget), m_step(PlainLabel::wrapping({})),
      m_error(new Card), m_errorText(PlainLabel::wrapping({}, Theme::TextStyle::Callout)), m_divider(new QFrame),
      m_summary(PlainLabel::wrapping({}, Theme::TextStyle::Headline)), m_filterRow(new QWidget),
      m_placeBox(new QComboBox), m_periodBox(new QComboBox), m_showAll(new QPushButton(Text::tr("Show All"))),
      m_siteBar(new Card),
      m_siteText(new ClampedLabel(2)), m_clear(new QPushButton(Text::tr("Clear"))),
      m_forget(new QPushButton(Text::tr("Forget in Clean Up…"))), m_empty(new QWidget), m_emptyToggle(new QToolButton),
      m_emptyList(new QWidget), m_refresh(this, &SearchView::layOutResults)
{
    // With the bar always shown, the content width does not change once the results grow past one
    // screen.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSpacing(0);
    setInset({20, 20, 20, 20});
    setMaximumContentWidth(PageColumn::maximumWidth);

    auto *top = new QWidget;
    m_topColumn = new QVBoxLayout(top);
    m_topColumn->setContentsMargins(0, 0, 0, 0);
    m_topColumn->setSpacing(spacing);
    m_topColumn->addWidget(new PageHeader(
        Text::tr("Word Search"), u"text.magnifyingglass"_s, PageTint::search,
        Text::tr("Search your browsing history, downloads, file and folder names, and the text of your documents for "
                 "words you choose. It searches only your own account, changes nothing, and the results stay on "
                 "this Mac.")));

    auto *query = new QWidget;
    QHBoxLayout *queryRow = bareRow(query);
    m_field->setPlaceholderText(Text::tr("Words or phrases, separated by commas"));
    m_field->setClearButtonEnabled(true);
    // The field starts from the model's text; later changes come back through `showControls`.
    m_field->setText(model.searchText());
    m_search->setDefault(true);
    queryRow->addWidget(m_field, 1);
    queryRow->addWidget(m_search);
    queryRow->addWidget(m_stop);
    m_topColumn->addWidget(query);

    QLabel *help = PlainLabel::wrapping(
        Text::tr("Words match anywhere inside a longer word, so \"invoice\" also finds \"invoices2025\". Use at least "
                 "two letters or digits; other characters are ignored."),
        Theme::TextStyle::Caption);
    Theme::setTextColor(help, Theme::Color::Secondary);
    m_topColumn->addWidget(help);

    QHBoxLayout *progressRow = bareRow(m_progress, 8);
    progressRow->addWidget(new Spinner, 0, Qt::AlignVCenter);
    Theme::setTextColor(m_step, Theme::Color::Secondary);
    progressRow->addWidget(m_step, 1);
    m_topColumn->addWidget(m_progress);

    m_error->setFill(Theme::Color::Red, 0.12);
    m_error->setRadius(6);
    m_error->setPadding(QMargins(8, 8, 8, 8));
    m_error->content()->addWidget(m_errorText);
    m_topColumn->addWidget(m_error);

    auto *line = static_cast<QFrame *>(m_divider);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_topColumn->addWidget(m_divider);
    m_topColumn->addWidget(m_summary);

    QHBoxLayout *filters = bareRow(m_filterRow, 12);
    connect(m_placeBox, &QComboBox::activated, this, [this](int index) {
        SearchFilter changed = m_model.searchFilter();
        // Entry 0 is "All places" and has no data, so it clears the place; every other entry's
        // data is the section title as written.
        changed.place = index == 0 ? std::nullopt : std::optional(m_placeBox->itemData(index).toString());
        m_model.setSearchFilter(changed);
    });
    filters->addWidget(PlainLabel::make(Text::tr("Show")));
    filters->addWidget(m_placeBox);
    for (SearchFilter::Period each : SearchFilter::allPeriods())
        m_periodBox->addItem(SearchFilter::label(each), SearchFilter::rawValue(each));
    connect(m_periodBox, &QComboBox::activated, this, [this](int index) {
        SearchFilter changed = m_model.searchFilter();
        // A raw value that names no period falls back to any period.
        changed.period =
            SearchFilter::periodFrom(m_periodBox->itemData(index).toString()).value_or(SearchFilter::Period::any);
        m_model.setSearchFilter(changed);
    });
    filters->addWidget(PlainLabel::make(Text::tr("From")));
    filters->addWidget(m_periodBox);
    for (QComboBox *box : {m_placeBox, m_periodBox})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filters->addStretch(1);
    // A default filter is what "Show All" means: no place and any period.
    connect(m_showAll, &QPushButton::clicked, this, [this] { m_model.setSearchFilter({}); });
    filters->addWidget(m_showAll);
    m_filterRow->hide();
    m_topColumn->addWidget(m_filterRow);

    m_siteBar->setFill(Theme::Color::QuaternaryFill, 0.5);
    m_siteBar->setRadius(8);
    m_siteBar->setPadding(QMargins(10, 10, 10, 10));
    auto *siteRow = new QHBoxLayout;
    Theme::setTextStyle(m_siteText, Theme::TextStyle::Callout);
    Theme::setTextColor(m_siteText, Theme::Color::Secondary);
    siteRow->addWidget(m_siteText, 1);
    // Clearing empties the selection; the model's change signal then updates the bar and the
    // ticks.
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.setSearchSiteSelection({}); });
    siteRow->addWidget(m_clear);
    m_forget->setDefault(true);
    connect(m_forget, &QPushButton::clicked, &m_model, &AuditModel::reviewForgetSearchSites);
    siteRow->addWidget(m_forget);
    m_siteBar->content()->addLayout(siteRow);
    m_topColumn->addWidget(m_siteBar);
    setHeader(top);

    // A disclosure: an arrow that turns, never a button that stays pressed while open.
    auto *group = new QVBoxLayout(m_empty);
    group->setContentsMargins(0, spacing, 0, 0);
    group->setSpacing(4);
    m_emptyToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_emptyToggle->setAutoRaise(true);
    m_emptyToggle->setArrowType(Qt::RightArrow);
    group->addWidget(m_emptyToggle, 0, Qt::AlignLeft);
    auto *list = new QVBoxLayout(m_emptyList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    m_emptyList->hide();
    group->addWidget(m_emptyList);
    // `m_showEmpty` outlives refreshes: `showEmptyPlaces` only shows or hides the whole group,
    // never the list inside it.
    connect(m_emptyToggle, &QToolButton::clicked, this, [this] {
        m_showEmpty = !m_showEmpty;
        m_emptyToggle->setArrowType(m_showEmpty ? Qt::DownArrow : Qt::RightArrow);
        m_emptyList->setVisible(m_showEmpty);
    });
    m_empty->hide();
    setFooter(m_empty);

    // This must run before any estimate, as `estimate` reads `m_lineHeights`. The column starts
    // with no rows, and `layOutResults` at the end of the constructor fills it.
    measureLines();
    setEstimate([this](int index, int width) { return estimate(index, width); });
    setRows(0, [this](int index) { return makeRow(index); });

    connect(m_field, &QLineEdit::textEdited, &model, &AuditModel::setSearchText);
    connect(m_field, &QLineEdit::returnPressed, &model, &AuditModel::startSearch);
    connect(m_search, &QPushButton::clicked, &model, &AuditModel::startSearch);
    connect(m_stop, &QPushButton::clicked, this, [this] {
        // Stop cancels the model's task only when one exists; the change of `isSearching` then
        // resets the buttons.
        if (std::optional<QFuture<void>> task = m_model.searchTask())
            task->cancel();
    });

    // These signals only schedule a layout through `m_refresh`. `layOutResults` cancels a pending
    // one when it runs, so a direct call and a scheduled one don't both do the work.
    for (auto signal : {&AuditModel::searchSectionsChanged, &AuditModel::searchedTermsChanged,
                        &AuditModel::searchFilterChanged, &AuditModel::searchDatesChanged,
                        &AuditModel::isSearchingChanged})
        connect(&model, signal, this, [this] { m_refresh.schedule(); });
    for (auto signal : {&AuditModel::searchTextChanged, &AuditModel::isSearchingChanged,
                        &AuditModel::searchStepChanged, &AuditModel::searchErrorChanged})
        connect(&model, signal, this, &SearchView::showControls);
    for (auto signal : {&AuditModel::searchSiteSelectionChanged, &AuditModel::isCleaningChanged,
                        &AuditModel::isRunningChanged})
        connect(&model, signal, this, &SearchView::showSiteBar);
    // Only selection changes touch the checkboxes; the cleaning and running signals concern just
    // the Forget button.
    connect(&model, &AuditModel::searchSiteSelectionChanged, this, &SearchView::showTicks);

    // Seeding `m_ticked` gives `makeRow` the current ticks and gives `showTicks` a starting point
    // to compare against.
    m_ticked = model.searchSiteSelection();
    showControls();
    layOutResults();
}

QWidget *SearchView::siteBar() const { return m_siteBar; }

QList<SearchResultCard *> SearchView::cards() const
{
    return madeRows<SearchResultCard>(builtRows());
}

QList<SearchResultRow *> SearchView::resultRows() const
{
    return madeRows<SearchResultRow>(builtRows());
}

void SearchView::showControls()
{
    const bool searching = m_model.isSearching();
    // Setting the text only when it differs keeps typing, echoed back through `setSearchText`,
    // from resetting the field's cursor.
    if (m_field->text() != m_model.searchText())
        m_field->setText(m_model.searchText());
    m_field->setEnabled(!searching);
    m_search->setVisible(!searching);
    // Search is enabled only when the pending text yields at least one term.
    m_search->setEnabled(!m_model.pendingTerms().isEmpty());
    m_stop->setVisible(searching);
    m_progress->setVisible(searching);
    m_step->setText(
        Text::fill(Text::tr("Searching: %@. File names can take a minute on a large home folder."),
                   {AuditText::text(m_model.searchStep())}));
    m_error->setVisible(m_model.searchError().has_value());
    m_errorText->setText(m_model.searchError().value_or(QString()));
}

// Rows stay where their place, card or item is still shown: a batch that adds items makes none
// of the others again, and a filter drops only what it hides.
void SearchView::layOutResults()
{
    // A scheduled run is cancelled because this call already covers it.
    m_refresh.cancel();
    m_sections = m_model.searchSections();
    const bool searching = m_model.isSearching();
    const SearchFilter &filter = m_model.searchFilter();
    const qsizetype hits = SearchResults::found(m_sections).size();
    const bool any = !m_sections.isEmpty();
    m_divider->setVisible(any);
    m_summary->setVisible(any);
    m_summary->setText(any ? SearchResults::summary(hits, m_model.searchedTerms(), searching) : QString());
    // The filters and the site bar appear only once a search has finished with at least one hit.
    const bool controls = hits > 0 && !searching;
    showFilterRow(controls ? SearchResults::placesWithMatches(m_sections) : QStringList());
    m_siteBar->setVisible(controls);

    QList<SearchResults::Line> lines =
        SearchResults::lines(m_sections, filter, m_model.searchDates(), QDateTime::currentDateTime());
    // Maps each old line's key to its row index. If two old lines share a key, the later index
    // wins.
    QHash<std::pair<qsizetype, QUuid>, int> shown;
    shown.reserve(m_lines.size());
    for (int i = 0; i < int(m_lines.size()); ++i)
        shown.insert(m_lines.at(i).key(), i);
    QList<int> sources(lines.size());
    // Each new line takes the index of the old row with its key, or -1 for a new row. For example,
    // old [place, card, item x] and new [place, card, item x, item y] give [0, 1, 2, -1].
    for (int i = 0; i < int(lines.size()); ++i)
        sources[i] = shown.value(lines.at(i).key(), -1);
    // The new lines and `m_filtered` are stored before `moveRows`, because `makeRow` and
    // `refreshRow` read them.
    m_lines = std::move(lines);
    m_filtered = filter.isActive();
    moveRows(sources, [this](QWidget *row, int index) { return refreshRow(row, index); });
    // Boxes whose rows were dropped are null by now and are erased, so `showTicks` walks only live
    // ones.
    for (auto it = m_boxes.begin(); it != m_boxes.end();)
        it = it.value().isNull() ? m_boxes.erase(it) : std::next(it);

    // Empty places are listed only when no search is running and no filter is active.
    showEmptyPlaces(SearchResults::missing(m_sections), !searching && !filter.isActive());
    showSiteBar();
}

// Follows the filter in place; the places are listed again only when they change.
void SearchView::showFilterRow(const QStringList &places)
{
    const SearchFilter &filter = m_model.searchFilter();
    m_filterRow->setVisible(!places.isEmpty());
    // The place list is refilled only when it changes. Refilling clears the selection, which the
    // lines below set again.
    if (places != m_filterPlaces) {
        m_filterPlaces = places;
        m_placeBox->clear();
        m_placeBox->addItem(Text::tr("All places"));
        for (const QString &title : places)
            m_placeBox->addItem(AuditText::text(title), title);
    }
    // A place or period missing from its list makes `findData` return -1, and the clamp turns that
    // into entry 0.
    m_placeBox->setCurrentIndex(filter.place ? std::max(0, m_placeBox->findData(*filter.place)) : 0);
    m_periodBox->setCurrentIndex(std::max(0, m_periodBox->findData(SearchFilter::rawValue(filter.period))));
    m_showAll->setVisible(filter.isActive());
}

void SearchView::showSiteBar()
{
    const QSet<QString> &ticked = m_model.searchSiteSelection();
    m_siteText->setFullText(ticked.isEmpty() ? Text::tr("Tick web results to forget their sites everywhere: history, "
                                                    "downloads, the download log and site icons.")
                                         : SearchResults::ticked(ticked));
    m_clear->setVisible(!ticked.isEmpty());
    // Forget needs at least one tick, and neither a clean-up nor a run may be in progress.
    m_forget->setEnabled(!ticked.isEmpty() && !m_model.isCleaning() && !m_model.isRunning());
}

// Only the boxes of the sites ticked or unticked since the last time change.
void SearchView::showTicks()
{
    const QSet<QString> &ticked = m_model.searchSiteSelection();
    QSet<QString> changed = ticked;
    changed.unite(m_ticked);
    // This keeps the sites in exactly one of the two sets. For example, ticked {a, b} and previous
    // {b, c} give {a, b, c} minus {b}, that is {a, c}.
    changed.subtract(QSet<QString>(ticked).intersect(m_ticked));
    m_ticked = ticked;
    for (const QString &host : std::as_const(changed)) {
        // Several rows can show the same site, so every entry stored under the host is visited.
        for (auto it = m_boxes.constFind(host); it != m_boxes.cend() && it.key() == host; ++it) {
            if (QCheckBox *box = it.value()) {
                // Blocking `toggled` stops the box from writing the selection back to the model
                // while it follows it.
                const QSignalBlocker quiet(box);
                box->setChecked(ticked.contains(host));
            }
        }
    }
}

void SearchView::showEmptyPlaces(const QList<Finding> &missing, bool shown)
{
    // The group stays hidden when there are no missing places or the caller says not to show it;
    // its count and list are left as they were.
    m_empty->setVisible(shown && !missing.isEmpty());
    if (m_empty->isHidden())
        return;
    m_emptyToggle->setText(Text::fill(Text::tr("No matches in %lld other places"), {qint64(missing.size())}));
    // The first function makes a label for a new index and adds it to the list's layout. The
    // second rewrites the text of a label that is kept.
    RowList::update(
        m_emptyRows, missing.size(),
        [&](qsizetype i) {
            QLabel *label = PlainLabel::wrapping(AuditText::label(missing.at(i).label), Theme::TextStyle::Callout);
            Theme::setTextColor(label, Theme::Color::Secondary);
            m_emptyList->layout()->addWidget(label);
            return label;
        },
        [&](QLabel *label, qsizetype i) { label->setText(AuditText::label(missing.at(i).label)); });
}

QWidget *SearchView::makeRow(int index)
{
    const SearchResults::Line &line = m_lines.at(index);
    switch (line.kind) {
    case SearchResults::Line::Kind::place:
        // A place row is built from its section, which the line refers to by index into
        // `m_sections`.
        return new SearchPlaceTitle(m_sections.at(line.section));
    case SearchResults::Line::Kind::card:
        return new SearchResultCard(line, m_filtered);
    case SearchResults::Line::Kind::item:
        break;
    }
    auto *row = new SearchResultRow(line);
    // Only rows whose item has a site get a box. The host is copied into the handler, which adds
    // or removes that host from the model's selection. The box goes into `m_boxes` so `showTicks`
    // can reach it later.
    if (QCheckBox *box = row->siteBox()) {
        const QString host = *row->site();
        box->setChecked(m_ticked.contains(host));
        connect(box, &QCheckBox::toggled, this, [this, host](bool on) {
            m_model.setSearchSiteSelection(withTick(m_model.searchSiteSelection(), host, on));
        });
        m_boxes.insert(host, box);
    }
    return row;
}

bool SearchView::refreshRow(QWidget *row, int index) const
{
    // The casts assume `moveRows` reuses a row only for a line with the same key. Place keys carry
    // a section index, while card and item keys carry their own ids. Each `set` reports whether
    // anything shown changed.
    const SearchResults::Line &line = m_lines.at(index);
    switch (line.kind) {
    case SearchResults::Line::Kind::place:
        return static_cast<SearchPlaceTitle *>(row)->set(m_sections.at(line.section));
    case SearchResults::Line::Kind::card:
        return static_cast<SearchResultCard *>(row)->set(line, m_filtered);
    case SearchResults::Line::Kind::item:
        break;
    }
    return static_cast<SearchResultRow *>(row)->set(line);
}

void SearchView::measureLines()
{
    const QFontMetrics callout(Theme::font(Theme::TextStyle::Callout));
    // The heights are, in order, a callout line, a body line, a title line and a button. The
    // button height is at least a callout line, or the toolbar icon size plus 6 when that is
    // larger.
    m_lineHeights = {callout.lineSpacing(), QFontMetrics(Theme::font(Theme::TextStyle::Body)).lineSpacing(),
                     QFontMetrics(Theme::font(Theme::TextStyle::Title3)).lineSpacing(),
                     std::max(callout.lineSpacing(), style()->pixelMetric(QStyle::PM_ToolBarIconSize) + 6)};
}

void SearchView::changeEvent(QEvent *event)
{
    LazyColumn::changeEvent(event);
    // Fonts and style change the line heights, so they are measured again for later estimates.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measureLines();
}

// Lines of text at the rows' fonts; close enough for the scroll range until a row is made. Called
// for every row not made yet at each layout, so it measures nothing itself.
int SearchView::estimate(int index, int width) const
{
    const SearchResults::Line &line = m_lines.at(index);
    const Lines &lines = m_lineHeights;
    switch (line.kind) {
    case SearchResults::Line::Kind::place: {
        const ReportSection &section = m_sections.at(line.section);
        int height = 22 + lines.title;
        if (section.about)
            height += 10 + (1 + int(section.about->size()) * lines.callout / 2 / std::max(1, width)) * lines.callout;
        return height;
    }
    case SearchResults::Line::Kind::card:
        // The card is two paddings and a body line, plus a button row when the finding has a path.
        // It adds 12 below when it ends its card and 8 when items follow.
        return 10 + 12 + lines.body + (line.finding.path ? 8 + lines.button : 0) + (line.last ? 12 : 8);
    case SearchResults::Line::Kind::item:
        break;
    }
    // An item with a path is as tall as its button, and one without is a callout line. The last
    // item of a card adds 12 below, and the others add 3.
    return (line.item.hasPath() ? lines.button : lines.callout) + (line.last ? 12 : 3);
}
