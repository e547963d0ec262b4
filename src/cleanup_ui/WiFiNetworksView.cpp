/*
 * Builds the Wi-Fi networks panel over the audit model, which owns the network list, the optional
 * last-joined dates, the selection and the reading and cleaning flags; the view only mirrors them
 * and sends requests back. Model signals drive the refreshers: refresh sets the header and which
 * controls show, refreshRows rebuilds the filtered, ordered list in the lazy column, and
 * refreshTicks and refreshDates touch only rows already built. Ticking a row or pressing a select
 * button writes a whole new selection to the model, whose change signal then updates the ticks and
 * Review…. The static helpers hold the list rules without touching widgets.
 */
#include "cleanup_ui/WiFiNetworksView.h"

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
#include "widgets/SegmentedControl.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int kPadding = 14;
// Seconds in a day; isUnused multiplies by 1000 to compare with millisecond gaps, so 180 days is
// 15,552,000,000 ms.
constexpr qint64 kDay = 86'400;
// Choices for Select Unused For: the day count becomes each item's data, and the label is
// translated when the item is added.
constexpr std::pair<int, const char *> kUnusedChoices[] = {
    {90, QT_TRANSLATE_NOOP("Vellumark", "90 days")},
    {180, QT_TRANSLATE_NOOP("Vellumark", "180 days")},
    {365, QT_TRANSLATE_NOOP("Vellumark", "a year")},
    {730, QT_TRANSLATE_NOOP("Vellumark", "2 years")},
};

// One network: its tick with the name and, once the dates are read, when it was last used.
class NetworkRow : public QWidget
{
public:
    // The row keeps the network name so later refreshes match ticks and dates by name rather than
    // by the tick's text.
    explicit NetworkRow(const QString &network, QWidget *parent = nullptr)
        : QWidget(parent), name(network), check(new CheckRow(network)), date(new FigureLabel)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        Theme::setTextStyle(date, Theme::TextStyle::Callout);
        row->addWidget(check, 1);
        row->addWidget(date, 0, Qt::AlignVCenter);
    }

    // With no dates read the label is hidden; otherwise it shows the last use, or "Never joined"
    // for a network absent from the table. `unused` only picks the colour, orange for rows counted
    // as stale.
    void setDate(const std::optional<WiFiNetworksView::LastJoined> &lastJoined, bool unused)
    {
        date->setVisible(lastJoined.has_value());
        if (!lastJoined)
            return;
        const auto joined = lastJoined->constFind(name);
        date->setText(joined == lastJoined->cend()
                          ? Text::tr("Never joined")
                          : Text::fill(Text::tr("Last used %@"),
                                       {AuditText::abbreviatedDate(joined->toLocalTime().date())}));
        Theme::setTextColor(date, unused ? Theme::Color::Orange : Theme::Color::Secondary);
    }

    // Set once in the constructor; refreshTicks and refreshDates reach the tick and label through
    // these after casting the built widget back to NetworkRow.
    const QString name;
    CheckRow *const check;
    FigureLabel *const date;
};

// Installs a zero-margin, 8-point-spaced horizontal layout on the given widget, shared by the
// filter and selection rows.
QHBoxLayout *row(QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

} // namespace

// Builds every control, wires controls to model requests and model signals to refreshers, then
// runs three refreshers once so the panel matches the model's state when it is made.
WiFiNetworksView::WiFiNetworksView(AuditModel &model, QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_count(PlainLabel::make({})),
      m_reading(new Spinner),
      m_showLastUsed(new QPushButton(Text::tr("Show Last Used…"))),
      m_empty(PlainLabel::make(Text::tr("No remembered networks."))),
      m_filterRow(new QWidget),
      m_filter(new QLineEdit),
      m_order(new SegmentedControl({Text::tr("Oldest first"), Text::tr("Newest first")})),
      m_rows(new LazyColumn(420)),
      m_selectionRow(new QWidget),
      m_selectUnused(new QPushButton(Text::tr("Select Unused For"))),
      m_unusedFor(new QComboBox),
      m_selectShown(new QPushButton(Text::tr("Select Shown"))),
      m_review(new QPushButton(Text::tr("Review…")))
{
    // Header line.
    m_reading->setDiameter(16);
    m_showLastUsed->setToolTip(Text::tr("macOS keeps the dates in a file only an administrator can read, so it asks for one."));
    auto *lookAgain = new QPushButton(Text::tr("Look Again"));
    auto *header = new BaselineRow;
    header->setSpacing(8);
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_reading);
    header->addWidget(m_showLastUsed);
    header->addWidget(lookAgain);

    Theme::setTextColor(m_empty, Theme::Color::Secondary);

    // Filter row.
    m_filter->setPlaceholderText(Text::tr("Filter"));
    m_filter->setFixedWidth(180);
    // Index 0 is oldest first; oldestFirst treats any index but 1 that way.
    m_order->setCurrentIndex(0);
    QHBoxLayout *filterRow = row(m_filterRow);
    filterRow->addWidget(m_filter);
    filterRow->addWidget(m_order);
    filterRow->addStretch(1);

    // Selection row.
    for (const auto &[days, label] : kUnusedChoices)
        m_unusedFor->addItem(Text::tr(label), days);
    // Index 1 starts the threshold at 180 days.
    m_unusedFor->setCurrentIndex(1);
    m_unusedFor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *selectNone = new QPushButton(Text::tr("Select None"));
    m_review->setDefault(true);
    QHBoxLayout *selectionRow = row(m_selectionRow);
    selectionRow->addWidget(m_selectUnused);
    selectionRow->addWidget(m_unusedFor);
    selectionRow->addWidget(m_selectShown);
    selectionRow->addWidget(selectNone);
    selectionRow->addStretch(1);
    selectionRow->addWidget(m_review);

    auto *card = new Card;
    card->setPadding(QMargins(kPadding, kPadding, kPadding, kPadding));
    card->content()->setSpacing(10);
    card->content()->addLayout(header);
    card->content()->addWidget(m_empty);
    card->content()->addWidget(m_filterRow);
    card->content()->addWidget(m_rows);
    card->content()->addWidget(m_selectionRow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card);

    // The view only asks; dates and the reading flag come back through the model signals connected
    // below.
    connect(m_showLastUsed, &QPushButton::clicked, this, [this] { m_model.readWiFiDates(); });
    connect(lookAgain, &QPushButton::clicked, this, [this] { m_model.findWiFiNetworks(); });
    // Filter and order both change which rows show and in what order, so each rebuilds the list.
    connect(m_filter, &QLineEdit::textChanged, this, &WiFiNetworksView::refreshRows);
    connect(m_order, &SegmentedControl::currentIndexChanged, this, &WiFiNetworksView::refreshRows);
    // A new threshold keeps the list and order and only recolours built rows.
    connect(m_unusedFor, &QComboBox::currentIndexChanged, this, &WiFiNetworksView::refreshDates);
    connect(m_selectUnused, &QPushButton::clicked, this, [this] { addShown(true); });
    connect(m_selectShown, &QPushButton::clicked, this, [this] { addShown(false); });
    // Clearing goes through the model; its selection signal then unticks the rows.
    connect(selectNone, &QPushButton::clicked, this, [this] { m_model.setWifiSelection({}); });
    connect(m_review, &QPushButton::clicked, this, [this] { m_model.reviewForgetWiFi(); });

    // New networks or new dates change both the header's visibility rules and the rows' content
    // and order, so both refreshers run.
    connect(&m_model, &AuditModel::wifiNetworksChanged, this, [this] {
        refresh();
        refreshRows();
    });
    connect(&m_model, &AuditModel::wifiLastJoinedChanged, this, [this] {
        refresh();
        refreshRows();
    });
    connect(&m_model, &AuditModel::isReadingWiFiDatesChanged, this, &WiFiNetworksView::refresh);
    // A selection change needs no rebuild: built rows are reticked in place and Review… is
    // regated.
    connect(&m_model, &AuditModel::wifiSelectionChanged, this, [this] {
        refreshTicks();
        refreshActions();
    });
    connect(&m_model, &AuditModel::isCleaningChanged, this, &WiFiNetworksView::refreshActions);

    refresh();
    refreshRows();
    refreshActions();
}

// Case-insensitive substring match in the given order; for example "cafe" keeps "Cafe Guest". An
// empty filter returns the list as it is.
QStringList WiFiNetworksView::filtered(const QStringList &networks, const QString &filter)
{
    if (filter.isEmpty())
        return networks;
    QStringList result;
    for (const QString &network : networks) {
        if (network.contains(filter, Qt::CaseInsensitive))
            result.append(network);
    }
    return result;
}

QStringList WiFiNetworksView::ordered(const QStringList &networks, const std::optional<LastJoined> &lastJoined,
                                      bool oldestFirst)
{
    if (!lastJoined)
        return networks;
    // A network without a date gets the smallest qint64, so it sorts before every real date
    // oldest-first and after all of them newest-first.
    const auto key = [&](const QString &network) {
        const auto joined = lastJoined->constFind(network);
        return joined == lastJoined->cend() ? std::numeric_limits<qint64>::min() : joined->toMSecsSinceEpoch();
    };
    QStringList result = networks;
    // The stable sort keeps the model's order among equal keys, including all undated networks.
    std::stable_sort(result.begin(), result.end(), [&](const QString &a, const QString &b) {
        return oldestFirst ? key(a) < key(b) : key(a) > key(b);
    });
    return result;
}

bool WiFiNetworksView::isUnused(const QString &network, const std::optional<LastJoined> &lastJoined, int days,
                                const QDateTime &now)
{
    if (!lastJoined)
        return false;
    const auto joined = lastJoined->constFind(network);
    if (joined == lastJoined->cend())
        return true;
    // Strictly greater: a network joined exactly 90 days before `now` is not unused for 90 days.
    return now.toMSecsSinceEpoch() - joined->toMSecsSinceEpoch() > qint64(days) * kDay * 1000;
}

bool WiFiNetworksView::oldestFirst() const
{
    return m_order->currentIndex() != 1;
}

int WiFiNetworksView::unusedDays() const
{
    return m_unusedFor->currentData().toInt();
}

void WiFiNetworksView::setUnusedDays(int days)
{
    // A day count not among the choices makes findData return -1, which leaves the combo with no
    // current item, and unusedDays then reads 0.
    m_unusedFor->setCurrentIndex(m_unusedFor->findData(days));
}

// Scans only when the model has no list yet, so coming back to the page keeps the last list; Look
// Again scans on request.
void WiFiNetworksView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_model.wifiNetworks())
        m_model.findWiFiNetworks();
}

void WiFiNetworksView::refresh()
{
    const std::optional<QStringList> &networks = m_model.wifiNetworks();
    const bool dates = m_model.wifiLastJoined().has_value();
    if (networks) {
        const qint64 count = networks->size();
        // The count is passed for the plural form and again to fill the number.
        m_count->setText(Text::fill(Text::tr("%lld remembered", nullptr, int(count)), {count}));
        Theme::setTextStyle(m_count, Theme::TextStyle::Headline);
        Theme::setTextColor(m_count, Theme::Color::Primary);
    } else {
        m_count->setText(Text::tr("Looking…"));
        Theme::setTextStyle(m_count, Theme::TextStyle::Body);
        Theme::setTextColor(m_count, Theme::Color::Secondary);
    }
    // The spinner shows only while dates are being read and none are present yet.
    m_reading->setVisible(!dates && m_model.isReadingWiFiDates());
    m_showLastUsed->setVisible(!dates);
    m_showLastUsed->setEnabled(!m_model.isReadingWiFiDates());

    // Filter, rows and selection row need a non-empty list, the empty message needs a list that
    // was read and is empty, so while looking neither shows.
    const bool listed = networks && !networks->isEmpty();
    m_empty->setVisible(networks && networks->isEmpty());
    m_filterRow->setVisible(listed);
    // Ordering and selecting by age need dates; without them Select Shown stands in.
    m_order->setVisible(dates);
    m_rows->setVisible(listed);
    m_selectionRow->setVisible(listed);
    m_selectUnused->setVisible(dates);
    m_unusedFor->setVisible(dates);
    m_selectShown->setVisible(!dates);
}

void WiFiNetworksView::refreshRows()
{
    // m_shown holds the rows' order and is also what addShown acts on.
    m_shown = ordered(filtered(m_model.wifiNetworks().value_or(QStringList()), m_filter->text()),
                      m_model.wifiLastJoined(), oldestFirst());
    // Captured once so every row the factory builds from this call is judged against the same
    // moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_rows->setRows(int(m_shown.size()), [this, now](int index) {
        auto *row = new NetworkRow(m_shown.at(index));
        row->check->setChecked(m_model.wifiSelection().contains(row->name));
        row->setDate(m_model.wifiLastJoined(), isUnused(row->name, m_model.wifiLastJoined(), unusedDays(), now));
        // Each toggle rewrites the model's selection from its current value, so ticks made
        // elsewhere are kept.
        connect(row->check, &CheckRow::toggled, this, [this, name = row->name](bool on) {
            m_model.setWifiSelection(withTick(m_model.wifiSelection(), name, on));
        });
        return row;
    });
}

void WiFiNetworksView::refreshTicks()
{
    for (QWidget *widget : m_rows->builtRows()) {
        auto *row = static_cast<NetworkRow *>(widget);
        // Blocking stops setChecked from firing toggled, which would write the selection back to
        // the model and start another round.
        const QSignalBlocker blocker(row->check);
        row->check->setChecked(m_model.wifiSelection().contains(row->name));
    }
}

// Recolours built rows against the current threshold and a fresh `now` without rebuilding the
// list.
void WiFiNetworksView::refreshDates()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (QWidget *widget : m_rows->builtRows()) {
        auto *row = static_cast<NetworkRow *>(widget);
        row->setDate(m_model.wifiLastJoined(), isUnused(row->name, m_model.wifiLastJoined(), unusedDays(), now));
    }
}

void WiFiNetworksView::refreshActions()
{
    // Review needs a non-empty selection and no clean-up in progress.
    m_review->setEnabled(!m_model.wifiSelection().isEmpty() && !m_model.isCleaning());
}

// Adds to the current selection and never removes; it acts only on the shown rows, so the filter
// narrows it, and sends the model one new set.
void WiFiNetworksView::addShown(bool unusedOnly)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QSet<QString> selection = m_model.wifiSelection();
    for (const QString &network : std::as_const(m_shown)) {
        if (!unusedOnly || isUnused(network, m_model.wifiLastJoined(), unusedDays(), now))
            selection.insert(network);
    }
    m_model.setWifiSelection(selection);
}
