#include "pages/SearchView.h"

#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "pages/AboutText.h"
#include "pages/SearchResultCard.h"
#include "pages/SearchResults.h"
#include "platform/Text.h"
#include "widgets/Card.h"
#include "widgets/PageColumn.h"
#include "widgets/PageHeader.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int frameMs = 16;

QHBoxLayout *bareRow(QWidget *owner, int spacing = -1)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        row->setSpacing(spacing);
    return row;
}

} // namespace

SearchView::SearchView(AuditModel &model, QWidget *parent)
    : QScrollArea(parent), m_model(model), m_field(new QLineEdit), m_search(new QPushButton(Text::tr("Search"))),
      m_stop(new QPushButton(Text::tr("Stop"))), m_progress(new QWidget), m_step(PlainLabel::wrapping({})),
      m_error(new Card), m_errorText(PlainLabel::wrapping({}, Theme::TextStyle::Callout)), m_divider(new QFrame),
      m_results(new QWidget), m_resultColumn(new QVBoxLayout(m_results))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    column->addWidget(new PageHeader(
        Text::tr("Word Search"), u"text.magnifyingglass"_s, PageTint::search,
        Text::tr("Search your browsing history, downloads, file and folder names, and the text of your documents for "
                 "words you choose. It searches only your own account, changes nothing, and the results stay on "
                 "this Mac.")));

    auto *query = new QWidget;
    QHBoxLayout *queryRow = bareRow(query);
    m_field->setPlaceholderText(Text::tr("Words or phrases, separated by commas"));
    m_field->setClearButtonEnabled(true);
    m_field->setText(model.searchText());
    m_search->setDefault(true);
    queryRow->addWidget(m_field, 1);
    queryRow->addWidget(m_search);
    queryRow->addWidget(m_stop);
    column->addWidget(query);

    QLabel *help = PlainLabel::wrapping(
        Text::tr("Words match anywhere inside a longer word, so \"invoice\" also finds \"invoices2025\". Use at least "
                 "two letters or digits; other characters are ignored."),
        Theme::TextStyle::Caption);
    Theme::setTextColor(help, Theme::Color::Secondary);
    column->addWidget(help);

    QHBoxLayout *progressRow = bareRow(m_progress, 8);
    progressRow->addWidget(new Spinner, 0, Qt::AlignVCenter);
    Theme::setTextColor(m_step, Theme::Color::Secondary);
    progressRow->addWidget(m_step, 1);
    column->addWidget(m_progress);

    m_error->setFill(Theme::Color::Red, 0.12);
    m_error->setRadius(6);
    m_error->setPadding(QMargins(8, 8, 8, 8));
    m_error->content()->addWidget(m_errorText);
    column->addWidget(m_error);

    auto *line = static_cast<QFrame *>(m_divider);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    column->addWidget(m_divider);
    m_resultColumn->setContentsMargins(0, 0, 0, 0);
    m_resultColumn->setSpacing(16);
    column->addWidget(m_results);
    column->addStretch(1);
    PageColumn::frame(this, page);

    connect(m_field, &QLineEdit::textEdited, &model, &AuditModel::setSearchText);
    connect(m_field, &QLineEdit::returnPressed, &model, &AuditModel::startSearch);
    connect(m_search, &QPushButton::clicked, &model, &AuditModel::startSearch);
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (std::optional<QFuture<void>> task = m_model.searchTask())
            task->cancel();
    });

    m_layout.setSingleShot(true);
    m_layout.setInterval(frameMs);
    connect(&m_layout, &QTimer::timeout, this, &SearchView::layOutResults);
    const auto layOutSoon = [this] {
        if (!m_layout.isActive())
            m_layout.start();
    };
    for (auto signal : {&AuditModel::searchSectionsChanged, &AuditModel::searchedTermsChanged,
                        &AuditModel::searchFilterChanged, &AuditModel::searchDatesChanged,
                        &AuditModel::isSearchingChanged})
        connect(&model, signal, this, layOutSoon);
    for (auto signal : {&AuditModel::searchTextChanged, &AuditModel::isSearchingChanged,
                        &AuditModel::searchStepChanged, &AuditModel::searchErrorChanged})
        connect(&model, signal, this, &SearchView::showControls);
    for (auto signal : {&AuditModel::searchSiteSelectionChanged, &AuditModel::isCleaningChanged,
                        &AuditModel::isRunningChanged})
        connect(&model, signal, this, &SearchView::showSiteBar);

    showControls();
    layOutResults();
}

void SearchView::showControls()
{
    const bool searching = m_model.isSearching();
    if (m_field->text() != m_model.searchText())
        m_field->setText(m_model.searchText());
    m_field->setEnabled(!searching);
    m_search->setVisible(!searching);
    m_search->setEnabled(!m_model.pendingTerms().isEmpty());
    m_stop->setVisible(searching);
    m_progress->setVisible(searching);
    m_step->setText(
        Text::fill(Text::tr("Searching: %@. File names can take a minute on a large home folder."),
                   {AuditText::text(m_model.searchStep())}));
    m_error->setVisible(m_model.searchError().has_value());
    m_errorText->setText(m_model.searchError().value_or(QString()));
}

void SearchView::layOutResults()
{
    m_layout.stop();
    while (QLayoutItem *item = m_resultColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_cards.clear();
    m_siteText = nullptr;
    m_clear = nullptr;
    m_forget = nullptr;

    const QList<ReportSection> &sections = m_model.searchSections();
    m_divider->setVisible(!sections.isEmpty());
    m_results->setVisible(!sections.isEmpty());
    if (sections.isEmpty())
        return;

    const bool searching = m_model.isSearching();
    const SearchFilter &filter = m_model.searchFilter();
    const qsizetype hits = SearchResults::found(sections).size();
    m_resultColumn->addWidget(PlainLabel::wrapping(SearchResults::summary(hits, m_model.searchedTerms(), searching),
                                                   Theme::TextStyle::Headline));
    if (hits > 0 && !searching) {
        m_resultColumn->addWidget(filterRow(SearchResults::placesWithMatches(sections)));
        m_resultColumn->addWidget(siteBar());
    }

    const QDateTime now = QDateTime::currentDateTime();
    for (const ReportSection &section : sections) {
        if (!SearchResults::inPlace(section, filter))
            continue;
        const QList<SearchResults::Card> cards = SearchResults::block(section, filter, m_model.searchDates(), now);
        if (cards.isEmpty())
            continue;
        auto *block = new QWidget;
        auto *stack = new QVBoxLayout(block);
        stack->setContentsMargins(0, 6, 0, 0);
        stack->setSpacing(10);
        auto *title = new SymbolLabel(SearchResults::placeSymbol(section.title), AuditText::text(section.title));
        title->setTextStyle(Theme::TextStyle::Title3, QFont::DemiBold);
        stack->addWidget(title);
        if (section.about) {
            auto *about = new AboutText(AuditText::text(*section.about), section.url);
            about->setTextStyle(Theme::TextStyle::Callout);
            stack->addWidget(about);
        }
        for (const SearchResults::Card &card : cards) {
            auto *view = new SearchResultCard(m_model, card, filter.isActive());
            m_cards.append(view);
            stack->addWidget(view);
        }
        m_resultColumn->addWidget(block);
    }

    const QList<Finding> missing = SearchResults::missing(sections);
    if (!missing.isEmpty() && !searching && !filter.isActive())
        m_resultColumn->addWidget(missingPlaces(missing.size()));
    showSiteBar();
}

QWidget *SearchView::filterRow(const QStringList &places)
{
    auto *row = new QWidget;
    QHBoxLayout *layout = bareRow(row, 12);
    const SearchFilter &filter = m_model.searchFilter();

    auto *place = new QComboBox;
    place->addItem(Text::tr("All places"));
    for (const QString &title : places) {
        place->addItem(AuditText::text(title), title);
        if (filter.place == title)
            place->setCurrentIndex(place->count() - 1);
    }
    place->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(place, &QComboBox::activated, this, [this, place](int index) {
        SearchFilter changed = m_model.searchFilter();
        changed.place = index == 0 ? std::nullopt : std::optional(place->itemData(index).toString());
        m_model.setSearchFilter(changed);
    });
    layout->addWidget(PlainLabel::make(Text::tr("Show")));
    layout->addWidget(place);

    auto *period = new QComboBox;
    for (SearchFilter::Period each : SearchFilter::allPeriods()) {
        period->addItem(SearchFilter::label(each), SearchFilter::rawValue(each));
        if (each == filter.period)
            period->setCurrentIndex(period->count() - 1);
    }
    period->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(period, &QComboBox::activated, this, [this, period](int index) {
        SearchFilter changed = m_model.searchFilter();
        changed.period = SearchFilter::periodFrom(period->itemData(index).toString()).value_or(SearchFilter::Period::any);
        m_model.setSearchFilter(changed);
    });
    layout->addWidget(PlainLabel::make(Text::tr("From")));
    layout->addWidget(period);
    layout->addStretch(1);
    if (filter.isActive()) {
        auto *all = new QPushButton(Text::tr("Show All"));
        connect(all, &QPushButton::clicked, this, [this] { m_model.setSearchFilter({}); });
        layout->addWidget(all);
    }
    return row;
}

QWidget *SearchView::siteBar()
{
    auto *box = new Card;
    box->setFill(Theme::Color::QuaternaryFill, 0.5);
    box->setRadius(8);
    box->setPadding(QMargins(10, 10, 10, 10));
    auto *row = new QHBoxLayout;
    m_siteText = PlainLabel::wrapping({}, Theme::TextStyle::Callout);
    Theme::setTextColor(m_siteText, Theme::Color::Secondary);
    m_siteText->setMaximumHeight(m_siteText->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(m_siteText, 1);
    m_clear = new QPushButton(Text::tr("Clear"));
    connect(m_clear, &QPushButton::clicked, this, [this] { m_model.setSearchSiteSelection({}); });
    row->addWidget(m_clear);
    m_forget = new QPushButton(Text::tr("Forget in Clean Up…"));
    m_forget->setDefault(true);
    connect(m_forget, &QPushButton::clicked, &m_model, &AuditModel::reviewForgetSearchSites);
    row->addWidget(m_forget);
    box->content()->addLayout(row);
    return box;
}

void SearchView::showSiteBar()
{
    if (!m_siteText)
        return;
    const QSet<QString> &ticked = m_model.searchSiteSelection();
    m_siteText->setText(ticked.isEmpty() ? Text::tr("Tick web results to forget their sites everywhere: history, "
                                                    "downloads, the download log and site icons.")
                                         : SearchResults::ticked(ticked));
    m_clear->setVisible(!ticked.isEmpty());
    m_forget->setEnabled(!ticked.isEmpty() && !m_model.isCleaning() && !m_model.isRunning());
}

QWidget *SearchView::missingPlaces(qsizetype count)
{
    auto *group = new QWidget;
    auto *stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto *toggle = new QToolButton;
    toggle->setText(Text::fill(Text::tr("No matches in %lld other places"), {qint64(count)}));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setCheckable(true);
    toggle->setChecked(m_showEmpty);
    toggle->setArrowType(m_showEmpty ? Qt::DownArrow : Qt::RightArrow);
    stack->addWidget(toggle, 0, Qt::AlignLeft);

    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    for (const Finding &finding : SearchResults::missing(m_model.searchSections())) {
        QLabel *label = PlainLabel::wrapping(AuditText::label(finding.label), Theme::TextStyle::Callout);
        Theme::setTextColor(label, Theme::Color::Secondary);
        list->addWidget(label);
    }
    rows->setVisible(m_showEmpty);
    stack->addWidget(rows);
    connect(toggle, &QToolButton::toggled, this, [this, toggle, rows](bool open) {
        m_showEmpty = open;
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        rows->setVisible(open);
    });
    return group;
}
