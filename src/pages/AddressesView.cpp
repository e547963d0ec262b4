/*
 * Lists remembered addresses for ticking and review. It shows one of four states from the model:
 * an access panel when the addresses can't be read, a spinner while loading, a note when the list
 * is empty, or the list panel. Rows are built lazily by the LazyColumn from m_shown, the model's
 * addresses filtered by the text field. Each tick writes straight to the model's selection, and
 * selection changes come back to the built rows with their signals blocked. The chosen day count
 * decides which rows are coloured unused and which ones "Select Unused For" adds. Loading starts
 * the first time the view is shown.
 */
#include "pages/AddressesView.h"

#include "platform/SetTick.h"
#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/Card.h"
#include "widgets/CheckRow.h"
#include "widgets/LazyColumn.h"
#include "widgets/PlainLabel.h"
#include "widgets/Spinner.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPanelPadding = 14;
// Seconds in a day; isUnused multiplies by 1000 to compare milliseconds.
constexpr qint64 kDay = 86'400;

// One address: its tick with the name (or the address) and the address under it, the apps that
// remembered it and when it was last used.
class AddressRow : public QWidget
{
public:
    // With a name the row shows the name and the address under it; without one, the address alone.
    // An address never used gets an empty date.
    AddressRow(const RememberedAddress &address, QWidget *parent = nullptr)
        : QWidget(parent),
          id(address.id()),
          check(new CheckRow(address.name.isEmpty() ? address.address : address.name,
                             address.name.isEmpty() ? QString() : address.address)),
          date(new FigureLabel(address.lastUsed ? AuditText::abbreviatedDate(address.lastUsed->toLocalTime().date())
                                                : QString()))
    {
        QLabel *apps = PlainLabel::make(address.apps.join(u", "), Theme::TextStyle::Caption);
        Theme::setTextColor(apps, Theme::Color::Secondary);
        Theme::setTextStyle(date, Theme::TextStyle::Callout);
        // A minimum width keeps the dates lined up across rows.
        date->setMinimumWidth(96);
        date->setAlignment(Qt::AlignTrailing);
        Theme::setTextStyle(check->detailLabel(), Theme::TextStyle::Caption);
        check->setDetailSpacing(1);
        auto *row = new BaselineRow(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(check, 1);
        row->addWidget(apps);
        row->addWidget(date);
    }

    // Orange marks a row unused for the chosen period; otherwise secondary.
    void setUnused(bool unused) { Theme::setTextColor(date, unused ? Theme::Color::Orange : Theme::Color::Secondary); }

    // The address's id, as held in the model's address selection.
    const QString id;
    CheckRow *const check;
    FigureLabel *const date;
};

// A card's own fill and corners are the panels'.
Card *panel()
{
    // Equal padding on all four sides.
    auto *card = new Card;
    card->setPadding(QMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding));
    return card;
}

} // namespace

AddressesView::AddressesView(AuditModel &model, QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_accessPanel(panel()),
      m_loading(new Spinner),
      m_empty(PlainLabel::make(Text::tr("No remembered addresses."))),
      m_list(panel()),
      m_count(PlainLabel::make({}, Theme::TextStyle::Headline)),
      m_filter(new QLineEdit),
      m_rows(new LazyColumn(460)),
      m_unusedFor(new QComboBox),
      m_cleaning(new Spinner),
      m_review(new QPushButton(Text::tr("Review…")))
{
    // The Full Disk Access panel.
    auto *lock = new SymbolLabel(u"lock.fill"_s, Text::tr("macOS protects this list"));
    lock->setTextStyle(Theme::TextStyle::Headline);
    QLabel *explain = PlainLabel::wrapping(
        Text::tr("Turn on Full Disk Access for Vellumark to see the addresses, then come back here."));
    Theme::setTextColor(explain, Theme::Color::Secondary);
    auto *setUp = new QPushButton(Text::tr("Set Up Full Disk Access…"));
    connect(setUp, &QPushButton::clicked, this, [this] { m_model.setShowAccessSetup(true); });
    m_accessPanel->content()->setSpacing(8);
    m_accessPanel->content()->addWidget(lock);
    m_accessPanel->content()->addWidget(explain);
    m_accessPanel->content()->addWidget(setUp, 0, Qt::AlignLeft);

    Theme::setTextColor(m_empty, Theme::Color::Secondary);
    m_loading->setDiameter(16);

    // The list panel: header, rows, actions.
    m_filter->setPlaceholderText(Text::tr("Filter"));
    m_filter->setFixedWidth(200);
    m_filter->setClearButtonEnabled(false);
    auto *lookAgain = new QPushButton(Text::tr("Look Again"));
    connect(lookAgain, &QPushButton::clicked, this, [this] { m_model.loadRememberedAddresses(); });
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_filter);
    header->addWidget(lookAgain);

    auto *selectUnused = new QPushButton(Text::tr("Select Unused For"));
    // Item data is the period in days, read back by unusedDays; "a year" is chosen at start.
    m_unusedFor->addItem(Text::tr("6 months"), 182);
    m_unusedFor->addItem(Text::tr("a year"), 365);
    m_unusedFor->addItem(Text::tr("2 years"), 730);
    m_unusedFor->setCurrentIndex(1);
    m_unusedFor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *selectNone = new QPushButton(Text::tr("Select None"));
    m_review->setDefault(true);
    m_cleaning->setDiameter(16);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(selectUnused);
    actions->addWidget(m_unusedFor);
    actions->addWidget(selectNone);
    actions->addStretch(1);
    actions->addWidget(m_cleaning);
    actions->addWidget(m_review);

    m_list->content()->setSpacing(10);
    m_list->content()->addLayout(header);
    m_list->content()->addWidget(m_rows);
    m_list->content()->addLayout(actions);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_accessPanel);
    column->addWidget(m_loading, 0, Qt::AlignLeft);
    column->addWidget(m_empty);
    column->addWidget(m_list);

    // A new filter rebuilds the rows; a new period only recolours rows already built.
    connect(m_filter, &QLineEdit::textChanged, this, &AddressesView::refreshRows);
    connect(m_unusedFor, &QComboBox::currentIndexChanged, this, &AddressesView::refreshDates);
    connect(selectUnused, &QPushButton::clicked, this, &AddressesView::selectUnused);
    connect(selectNone, &QPushButton::clicked, this, [this] { m_model.setAddressSelection({}); });
    connect(m_review, &QPushButton::clicked, this, [this] { m_model.reviewForgetAddresses(); });

    connect(&m_model, &AuditModel::canReadAddressesChanged, this, &AddressesView::refreshState);
    // New addresses change both the state shown and the rows.
    connect(&m_model, &AuditModel::rememberedAddressesChanged, this, [this] {
        refreshState();
        refreshRows();
    });
    // A selection change re-ticks built rows and updates the Review button, without rebuilding.
    connect(&m_model, &AuditModel::addressSelectionChanged, this, [this] {
        refreshTicks();
        refreshActions();
    });
    connect(&m_model, &AuditModel::isCleaningChanged, this, &AddressesView::refreshActions);

    refreshState();
    refreshRows();
    refreshActions();
}

QList<RememberedAddress> AddressesView::shown(const QList<RememberedAddress> &addresses, const QString &filter)
{
    // An empty filter returns every address unchanged.
    if (filter.isEmpty())
        return addresses;
    QList<RememberedAddress> result;
    for (const RememberedAddress &address : addresses) {
        // Case-insensitive substring match on either the address or the name.
        if (address.address.contains(filter, Qt::CaseInsensitive) || address.name.contains(filter, Qt::CaseInsensitive))
            result.append(address);
    }
    return result;
}

bool AddressesView::isUnused(const RememberedAddress &address, int days, const QDateTime &now)
{
    // An address never used counts as unused.
    if (!address.lastUsed)
        return true;
    // Strictly longer than the period: with 182 days the limit is 15,724,800,000 ms, so 200 days
    // ago is unused and exactly 182 days is not.
    return now.toMSecsSinceEpoch() - address.lastUsed->toMSecsSinceEpoch() > qint64(days) * kDay * 1000;
}

int AddressesView::unusedDays() const
{
    return m_unusedFor->currentData().toInt();
}

void AddressesView::setUnusedDays(int days)
{
    // A day count not among the choices gives index -1, leaving the combo with nothing chosen.
    m_unusedFor->setCurrentIndex(m_unusedFor->findData(days));
}

void AddressesView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads only while the model has no list yet, so showing again does not reload.
    if (!m_model.rememberedAddresses())
        m_model.loadRememberedAddresses();
}

void AddressesView::refreshState()
{
    const bool readable = m_model.canReadAddresses();
    const std::optional<QList<RememberedAddress>> &addresses = m_model.rememberedAddresses();
    m_accessPanel->setVisible(!readable);
    // The spinner shows while readable but not loaded; the note only for a loaded empty list.
    m_loading->setVisible(readable && !addresses);
    m_empty->setVisible(readable && addresses && addresses->isEmpty());
    m_list->setVisible(readable && addresses && !addresses->isEmpty());
    const qint64 count = addresses ? addresses->size() : 0;
    // Counts every remembered address, not just the filtered ones; the count also picks the plural
    // form.
    m_count->setText(Text::fill(Text::tr("%lld remembered, most recent first", nullptr, int(count)), {count}));
}

void AddressesView::refreshRows()
{
    m_shown = shown(m_model.rememberedAddresses().value_or(QList<RememberedAddress>()), m_filter->text());
    // Rows are built on demand from m_shown, so it must be set before setRows; each new row takes
    // its tick and colour from the model at that time.
    m_rows->setRows(int(m_shown.size()), [this](int index) {
        auto *row = new AddressRow(m_shown.at(index));
        row->check->setChecked(m_model.addressSelection().contains(row->id));
        row->setUnused(isUnused(m_shown.at(index), unusedDays(), QDateTime::currentDateTimeUtc()));
        // withTick adds or removes this id from the model's current selection.
        connect(row->check, &CheckRow::toggled, this, [this, id = row->id](bool on) {
            m_model.setAddressSelection(withTick(m_model.addressSelection(), id, on));
        });
        return row;
    });
}

void AddressesView::refreshTicks()
{
    // Only rows already built; others read the selection when they are built.
    for (QWidget *widget : m_rows->builtRows()) {
        auto *row = static_cast<AddressRow *>(widget);
        // Blocking keeps setChecked from firing toggled and writing the selection back to the
        // model.
        const QSignalBlocker blocker(row->check);
        row->check->setChecked(m_model.addressSelection().contains(row->id));
    }
}

void AddressesView::refreshDates()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One time for all rows, so they are judged against the same moment.
    m_rows->updateRows(int(m_shown.size()), [&](QWidget *row, int index) {
        static_cast<AddressRow *>(row)->setUnused(isUnused(m_shown.at(index), unusedDays(), now));
    });
}

void AddressesView::refreshActions()
{
    m_cleaning->setVisible(m_model.isCleaning());
    // Review needs at least one tick and no clean-up under way.
    m_review->setEnabled(!m_model.addressSelection().isEmpty() && !m_model.isCleaning());
}

void AddressesView::selectUnused()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QSet<QString> selection = m_model.addressSelection();
    // Only addresses passing the filter are added, and existing ticks are kept, never removed.
    for (const RememberedAddress &address : std::as_const(m_shown)) {
        if (isUnused(address, unusedDays(), now))
            selection.insert(address.id());
    }
    m_model.setAddressSelection(selection);
}
