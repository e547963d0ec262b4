/*
 * Draws search results as cards built from stacked widgets: a SearchResultCard heading for each
 * finding, followed by SearchResultRow widgets for its items, with a SearchPlaceTitle above each
 * place. Each heading and row paints its own slice of one rounded card through CardSegment,
 * rounding only the corners where the card starts or ends, so neighbouring widgets read as one
 * shape. Each class has a set method that updates it in place from new data and returns whether
 * anything changed, so existing widgets can be reused instead of rebuilt.
 */
#include "pages/SearchResultCard.h"

#include "audit/AuditText.h"
#include "model/AuditModel.h"
#include "pages/AboutText.h"
#include "platform/Text.h"
#include "widgets/ClampedLabel.h"
#include "widgets/FigureText.h"
#include "widgets/PlainLabel.h"
#include "widgets/Shapes.h"
#include "widgets/SymbolLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int padding = 12;
constexpr int radius = 8;
// Between a place's heading and its first card, and between cards.
constexpr int cardGap = 10;
// Between the header and the items, and between two items.
constexpr int headerGap = 8;
constexpr int itemGap = 3;
constexpr int itemIndent = 22;
// The page's 16 points between blocks and the block's own 6 above it.
constexpr int placeGap = 16 + 6;
constexpr int textLines = 3;

// With an empty title the button shows only the folder icon, with a tooltip and an accessible
// name; with a title it shows the text beside the icon in the Caption style.
QToolButton *finderButton(const QString &title)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Symbols::icon(u"folder"_s));
    button->setCursor(Qt::PointingHandCursor);
    if (title.isEmpty()) {
        button->setToolTip(Text::tr("Show in Finder"));
        button->setAccessibleName(Text::tr("Show"));
    } else {
        button->setText(title);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Theme::setTextStyle(button, Theme::TextStyle::Caption);
    }
    return button;
}

} // namespace

CardSegment::CardSegment(QWidget *parent) : QWidget(parent) {}

void CardSegment::setShape(int gap, bool top, bool bottom)
{
    // Skips the repaint when the shape is unchanged.
    if (gap == m_gap && top == m_top && bottom == m_bottom)
        return;
    m_gap = gap;
    m_top = top;
    m_bottom = bottom;
    update();
}

// The card's rounded rectangle, reaching past the edges this row shares with its neighbours.
void CardSegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The top m_gap pixels stay unpainted, giving the space between cards inside the widget
    // itself.
    const QRectF fill = QRectF(rect()).adjusted(0, m_gap, 0, 0);
    painter.setClipRect(fill);
    // An edge that does not start or end the card is pushed 2 × radius past the clip, so its
    // rounded corners are cut away and the edge meets its neighbour square: with radius 8, a
    // middle row draws 16 pixels above and below its own rectangle and only the straight sides
    // show.
    const QRectF card = fill.adjusted(0, m_top ? 0 : -2 * radius, 0, m_bottom ? 0 : 2 * radius);
    Shapes::fill(painter, Shapes::rounded(card, radius), Theme::color(Theme::Color::QuaternaryFill, 0.5));
}

SearchResultCard::SearchResultCard(const SearchResults::Line &line, bool filtered, QWidget *parent)
    : CardSegment(parent), m_line(line), m_filtered(filtered), m_column(new QVBoxLayout(this)),
      m_status(new SymbolView(QString())), m_label(PlainLabel::make({}, std::nullopt, QFont::Medium)),
      m_value(PlainLabel::make({})), m_finder(finderButton(Text::tr("Show in Finder")))
{
    m_column->setSpacing(headerGap);
    auto *header = new QHBoxLayout;
    header->addWidget(m_status, 0, Qt::AlignVCenter);
    header->addWidget(m_label);
    header->addSpacing(16);
    header->addStretch(1);
    Theme::setTextColor(m_value, Theme::Color::Secondary);
    header->addWidget(m_value);
    m_column->addLayout(header);
    m_column->addWidget(m_finder, 0, Qt::AlignLeft);
    // The path is read from m_line at click time, so after set() the button shows the current
    // finding.
    connect(m_finder, &QToolButton::clicked, this, [this] {
        if (m_line.finding.path)
            AuditModel::showInFinder(*m_line.finding.path);
    });
    showFinding(filtered);
}

bool SearchResultCard::set(const SearchResults::Line &line, bool filtered)
{
    const Finding &shown = m_line.finding;
    const Finding &next = line.finding;
    // Compares only the fields the card shows; when none differ set returns false and keeps the
    // old line, even if other fields of the new one differ.
    if (filtered == m_filtered && line.shown == m_line.shown && line.last == m_line.last && shown.id == next.id
        && shown.label == next.label && shown.value == next.value && shown.status == next.status
        && shown.path == next.path)
        return false;
    m_line = line;
    m_filtered = filtered;
    showFinding(filtered);
    return true;
}

QString SearchResultCard::valueText() const { return m_value->text(); }

void SearchResultCard::showFinding(bool filtered)
{
    const Finding &finding = m_line.finding;
    const bool blocked = finding.status == FindingStatus::blocked;
    m_status->setName(blocked ? u"lock.fill"_s : u"circle.fill"_s);
    m_status->setColor(blocked ? Theme::Color::Yellow : Theme::Color::Blue);
    m_status->setSymbolSize(blocked ? 12 : 8);
    m_label->setText(AuditText::label(finding.label));
    const QString value = AuditText::value(finding.value);
    // When the results are filtered, the number of items shown is put before the finding's value.
    m_value->setText(filtered ? Text::fill(Text::tr("%lld shown of %@"), {qint64(m_line.shown), value}) : value);
    m_finder->setVisible(finding.path.has_value());
    // With items below, the card goes on into their rows.
    m_column->setContentsMargins(padding, cardGap + padding, padding, m_line.last ? padding : headerGap);
    // A heading is always rounded at the top; its bottom is rounded only when no items follow.
    setShape(cardGap, true, m_line.last);
}

SearchResultRow::SearchResultRow(const SearchResults::Line &line, QWidget *parent)
    : CardSegment(parent), m_line(line), m_site(SearchFilter::site(line.item)), m_text(new ClampedLabel(textLines))
{
    auto *row = new QHBoxLayout(this);
    row->setSpacing(8);
    const ReportItem &item = line.item;
    // Only an item with a site gets a check box, and its tooltip names that site.
    if (m_site) {
        m_box = new QCheckBox;
        m_box->setToolTip(Text::fill(Text::tr("Forget %@"), {*m_site}));
        m_box->setAccessibleName(m_box->toolTip());
        row->addWidget(m_box, 0, Qt::AlignTop);
    }
    // The count column appears only when the item's count text is not empty.
    if (const QString shown = item.count(); !shown.isEmpty()) {
        m_count = new FigureText(shown);
        Theme::setTextStyle(m_count, Theme::TextStyle::Callout);
        Theme::setTextColor(m_count, Theme::Color::Secondary);
        row->addWidget(m_count, 0, Qt::AlignTop);
    }
    Theme::setTextStyle(m_text, Theme::TextStyle::Callout);
    m_text->setFullText(item.text());
    row->addWidget(m_text, 1, Qt::AlignTop);
    if (const std::optional<QString> path = item.path()) {
        QToolButton *show = finderButton({});
        connect(show, &QToolButton::clicked, this, [path = *path] { AuditModel::showInFinder(path); });
        row->addWidget(show, 0, Qt::AlignTop);
    }
    fit();
}

// An item never changes; only whether it ends its card does.
bool SearchResultRow::set(const SearchResults::Line &line)
{
    // Only the last flag is compared; every other field of the new line is ignored.
    if (line.last == m_line.last)
        return false;
    m_line.last = line.last;
    fit();
    return true;
}

void SearchResultRow::fit()
{
    // Items sit itemIndent pixels further in than the heading's padding; the bottom gets the
    // card's padding when the item ends the card, otherwise itemGap before the next item.
    layout()->setContentsMargins(padding + itemIndent, 0, padding, m_line.last ? padding : itemGap);
    // No gap and no top corners; the bottom is rounded only when this item ends the card.
    setShape(0, false, m_line.last);
}

SearchPlaceTitle::SearchPlaceTitle(const ReportSection &section, QWidget *parent)
    : QWidget(parent), m_title(new SymbolLabel(QString(), QString())), m_about(new AboutText({}, std::nullopt))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, placeGap, 0, 0);
    stack->setSpacing(cardGap);
    m_title->setTextStyle(Theme::TextStyle::Title3, QFont::DemiBold);
    stack->addWidget(m_title);
    m_about->setTextStyle(Theme::TextStyle::Callout);
    stack->addWidget(m_about);
    set(section);
}

bool SearchPlaceTitle::set(const ReportSection &section)
{
    // The empty-title check forces the first fill from the constructor, since the title label
    // starts empty even when the section matches the default members.
    if (section.title == m_sectionTitle && section.about == m_aboutText && section.url == m_url
        && !m_title->text().isEmpty())
        return false;
    m_sectionTitle = section.title;
    m_aboutText = section.about;
    m_url = section.url;
    m_title->setSystemImage(SearchResults::placeSymbol(section.title));
    m_title->setText(AuditText::text(section.title));
    m_about->setVisible(section.about.has_value());
    // The about text is set only when present; otherwise the widget is just hidden and keeps its
    // old text out of sight.
    if (section.about)
        m_about->set(AuditText::text(*section.about), section.url);
    return true;
}

// Returns the text as shown, after AuditText::text, not the section's raw title.
QString SearchPlaceTitle::title() const { return m_title->text(); }
