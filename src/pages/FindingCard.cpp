/*
 * Builds the cards that show one finding each and the rows that show its items. FindingCard lays
 * out a header of status icon, label and value, a path row with a Finder button, a list of
 * ItemRows and an explanation; setFinding fills all of them and can be called again as the audit
 * goes on, reusing rows through RowList::update. ItemRow shows an item's count, text clamped to
 * three lines, an optional badge and a Show button, and moves the row's stretch when the text is
 * an every-site extension name. estimatedHeight guesses a card's height from font metrics alone,
 * without making widgets. The statusLooks table gives each status its symbol, colour and help
 * text.
 */
#include "pages/FindingCard.h"

#include "pages/AboutText.h"
#include "pages/ReportDisplay.h"
#include "model/AuditModel.h"
#include "audit/AuditText.h"
#include "platform/Text.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/ClampedLabel.h"
#include "widgets/RowList.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Left inset of the item list and the explanation; estimatedHeight takes it off the explanation's
// width too.
constexpr int indent = 26;
// Most lines of an item's text before it is cut.
constexpr int textLines = 3;

struct StatusLook
{
    FindingStatus status;
    QStringView symbol;
    Theme::Color color;
    const char *help;
};

// The help texts are only marked for translation here; StatusIcon passes them through Text::tr
// when it shows them.
constexpr std::array statusLooks{
    StatusLook{FindingStatus::found, u"circle.fill", Theme::Color::Blue, QT_TRANSLATE_NOOP("Vellumark", "Traces found here")},
    StatusLook{FindingStatus::missing, u"circle", Theme::Color::Secondary,
               QT_TRANSLATE_NOOP("Vellumark", "None of these traces are here")},
    StatusLook{FindingStatus::blocked, u"lock.fill", Theme::Color::Yellow,
               QT_TRANSLATE_NOOP("Vellumark", "Blocked by macOS. Needs Full Disk Access.")},
};

const StatusLook &lookOf(FindingStatus status)
{
    for (const StatusLook &look : statusLooks) {
        if (look.status == status)
            return look;
    }
    // A status missing from the table takes the first look.
    return statusLooks.front();
}

// A borderless button with the folder symbol that shows a path in Finder.
QToolButton *finderButton(const QString &title, bool symbolOnly)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbols::icon(u"folder"_s));
    button->setText(title);
    button->setToolTip(Text::tr("Show in Finder"));
    // With symbolOnly the title is still set as the button's text but is not drawn.
    button->setToolButtonStyle(symbolOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The finding's value: as wide as its longest line, so it wraps only when the header row has no
// room for it (a wrapping label on its own asks for a narrow column and breaks a short value).
class ValueLabel : public QLabel
{
public:
    ValueLabel()
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignRight | Qt::AlignTop);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    QSize sizeHint() const override
    {
        // With unlimited room, lines break only at line breaks in the text, so the width is that
        // of the longest line.
        const QRect lines =
            fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft, text());
        const QMargins margins = contentsMargins();
        // The text's width plus the label's margins and one extra point; the height is what the
        // label needs at that width, so a value that fits stays on its lines.
        const int width = lines.width() + margins.left() + margins.right() + 2 * margin() + 1;
        return {width, heightForWidth(width)};
    }
};

// The finding's status as one symbol, with what it means as help.
class StatusIcon : public SymbolView
{
public:
    // The symbol, colour and help all come from setStatus, which setFinding calls again later.
    explicit StatusIcon(FindingStatus status) { setStatus(status); }

    void setStatus(FindingStatus status)
    {
        const StatusLook &look = lookOf(status);
        setName(look.symbol.toString());
        setColor(look.color);
        setToolTip(Text::tr(look.help));
    }
};

ItemRow::ItemRow(const ReportItem &item, QWidget *parent)
    : QWidget(parent), m_count(PlainLabel::make({}, Theme::TextStyle::Callout)), m_text(new ClampedLabel(textLines)),
      m_badge(new CapsuleBadge(Text::tr("Reads every site"), Theme::Color::Orange, u"eye.fill"_s)),
      m_show(finderButton(Text::tr("Show"), true))
{
    m_count->setMinimumWidth(44);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Theme::setTextColor(m_count, Theme::Color::Secondary);
    m_badge->setToolTip(Text::tr("This extension can read and change every page you visit."));
    // m_item is read at click time, so after setItem the button opens the current item's path; an
    // item with no path does nothing.
    connect(m_show, &QToolButton::clicked, this, [this] {
        if (const std::optional<QString> path = m_item ? m_item->path() : std::nullopt)
            AuditModel::showInFinder(*path);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_count, 0, Qt::AlignTop);
    row->addWidget(m_text, 1, Qt::AlignTop);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    // The stretch at index 3, counting from the count label at 0, is the one setItem adjusts.
    row->addStretch(0);
    row->addWidget(m_show, 0, Qt::AlignTop);
    // m_item is still empty here, so this call always fills the row.
    setItem(item);
}

void ItemRow::setItem(const ReportItem &item)
{
    // An unchanged item keeps its row as it is, which matters because setFinding resets every row
    // each time.
    if (m_item == item)
        return;
    m_item = item;
    const QString count = item.count();
    m_count->setText(count);
    // An empty count is hidden, so its minimum width of 44 takes no room.
    m_count->setVisible(!count.isEmpty());
    const QString text = item.text();
    // everySiteName yields a name only for an every-site text; then the name, in medium weight,
    // replaces the text and the badge shows.
    const std::optional<QString> name = ReportDisplay::everySiteName(text);
    const QString shown = name.value_or(text);
    Theme::setTextStyle(m_text, Theme::TextStyle::Callout,
                        name ? std::optional(QFont::Medium) : std::optional<QFont::Weight>());
    m_text->setFullText(shown);
    m_badge->setVisible(name.has_value());
    // An extension's name is short: its badge follows it, and the space goes after the badge.
    auto *row = static_cast<QHBoxLayout *>(layout());
    // For a name the text takes no stretch and the stretch at index 3 takes it all, so the badge
    // sits right after the name; otherwise the text fills the row.
    row->setStretchFactor(m_text, name ? 0 : 1);
    row->setStretch(3, name ? 1 : 0);
    // The button shows only when the item has a path, matching the check its click makes.
    m_show->setVisible(item.hasPath());
}

FindingCard::FindingCard(const Finding &finding, QWidget *parent)
    : Card(parent), m_status(new StatusIcon(finding.status)),
      m_label(PlainLabel::make({}, std::nullopt, QFont::Medium)), m_value(new ValueLabel), m_pathRow(new QWidget),
      m_path(new ClampedLabel(1)), m_items(new QWidget), m_itemLayout(new QVBoxLayout(m_items)),
      m_about(new AboutText({}, std::nullopt))
{
    setFill(Theme::Color::QuaternaryFill, 0.5);
    setRadius(8);
    content()->setSpacing(8);

    m_label->setWordWrap(true);
    Theme::setTextStyle(m_label, Theme::TextStyle::Body, QFont::Medium);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_status, 0, Qt::AlignTop);
    header->addWidget(m_label, 1, Qt::AlignTop);
    header->addSpacing(16);
    header->addWidget(m_value, 0, Qt::AlignTop);
    content()->addLayout(header);

    // The path uses the system's fixed-width font at the caption size.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(Theme::pixelSize(Theme::TextStyle::Caption));
    m_path->setFont(mono);
    // Cut in the middle so the start and the file name both stay.
    m_path->setElideMode(Qt::ElideMiddle);
    Theme::setTextColor(m_path, Theme::Color::Secondary);
    QToolButton *finder = finderButton(Text::tr("Show in Finder"), false);
    Theme::setTextStyle(finder, Theme::TextStyle::Caption);
    connect(finder, &QToolButton::clicked, this, [this] {
        // Read at click time, so the button follows the finding of the last setFinding.
        if (m_finding.path)
            AuditModel::showInFinder(*m_finding.path);
    });
    auto *pathRow = new QHBoxLayout(m_pathRow);
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->setSpacing(6);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(finder, 0);
    content()->addWidget(m_pathRow);

    m_itemLayout->setContentsMargins(indent, 0, 0, 0);
    m_itemLayout->setSpacing(3);
    content()->addWidget(m_items);

    m_about->setContentsMargins(indent, 0, 0, 0);
    m_about->setTextStyle(Theme::TextStyle::Callout);
    content()->addWidget(m_about);

    // The widgets start empty; setFinding fills them.
    setFinding(finding);
}

FindingCard::~FindingCard() = default;

// Rows of text at the card's fonts; close enough for the scroll range until the card is made.
int FindingCard::estimatedHeight(const Finding &finding, int width)
{
    const int body = QFontMetrics(Theme::font(Theme::TextStyle::Body)).lineSpacing();
    const QFontMetrics callout(Theme::font(Theme::TextStyle::Callout));
    // A row with a button is as tall as the taller of a callout line and a toolbar icon with 6 to
    // spare.
    const int button =
        std::max(callout.lineSpacing(), QApplication::style()->pixelMetric(QStyle::PM_ToolBarIconSize) + 6);
    // One body line with 12 above and below; each further part adds 8, the content spacing set in
    // the constructor.
    int height = 2 * 12 + body;
    if (finding.path)
        height += 8 + button;
    if (const qsizetype items = finding.items.size()) {
        const bool shows = std::any_of(finding.items.cbegin(), finding.items.cend(),
                                       [](const ReportItem &item) { return item.hasPath(); });
        // If any item has a path, every row is counted at button height: 4 such items add 8 + 4 ×
        // button + 3 × 3, the 3 being the item list's spacing.
        height += 8 + int(items) * (shows ? button : callout.lineSpacing()) + int(items - 1) * 3;
    }
    if (finding.about) {
        // At least 1, so a narrow width never divides by zero.
        const int room = std::max(1, width - 2 * 12 - indent);
        // The whole text's width divided by the room, plus one, with no regard for word breaks:
        // 900 points at a room of 400 give 1 + 2 = 3 lines; a URL adds one more line after 4
        // points.
        const int lines = 1 + callout.horizontalAdvance(*finding.about) / room;
        height += 8 + lines * callout.lineSpacing() + (finding.url ? 4 + callout.lineSpacing() : 0);
    }
    return height;
}

void FindingCard::setFinding(const Finding &finding)
{
    m_finding = finding;
    m_status->setStatus(finding.status);
    m_label->setText(AuditText::label(finding.label));
    m_value->setText(AuditText::value(finding.value));
    Theme::setTextColor(m_value,
                        finding.status == FindingStatus::found ? Theme::Color::Primary : Theme::Color::Secondary);

    m_pathRow->setVisible(finding.path.has_value());
    if (finding.path) {
        m_path->setFullText(ReportDisplay::displayPath(*finding.path));
        m_path->setHelpText(*finding.path);
    }

    // Items only grow while the audit runs: keep the rows there are, add the new ones.
    RowList::update(
        m_rows, finding.items.size(),
        [&](qsizetype i) {
            // New rows go to the end of the item layout, in item order.
            auto *row = new ItemRow(finding.items.at(i));
            m_itemLayout->addWidget(row);
            return row;
        },
        [&](ItemRow *row, qsizetype i) { row->setItem(finding.items.at(i)); });
    // An empty list is hidden, so it adds no spacing to the card.
    m_items->setVisible(!m_rows.isEmpty());

    m_about->setVisible(finding.about.has_value());
    if (finding.about)
        m_about->set(AuditText::text(*finding.about), finding.url);
}

QLabel *ItemRow::textLabel() const { return m_text; }

QString ItemRow::fullText() const { return m_text->fullText(); }
