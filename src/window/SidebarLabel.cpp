/*
 * Builds the sidebar's rows: a symbol, a title that elides and a trailing badge, laid out in one
 * horizontal row. The base class owns the layout and the colours, and its two subclasses only fill
 * the parts. PageRow sets a count and never a lock, while SidebarRow takes the title, symbol,
 * count, lock and tooltip from a ReportSection. setHighlight has to be called whenever the row's
 * selection changes, so that the title, symbol and badge switch colours together.
 */
#include "window/SidebarLabel.h"

#include "widgets/DemoTarget.h"
#include "widgets/SectionIcon.h"
#include "window/SidebarAccessory.h"
#include "audit/AuditText.h"
#include "report/Report.h"
#include "platform/Text.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>

SidebarLabel::SidebarLabel(const QString &title, const QString &systemImage, QWidget *parent)
    : QWidget(parent), m_symbol(new SymbolView(systemImage)), m_title(new ElidedLabel(title)),
      m_accessory(new SidebarAccessory(false, 0))
{
    // The symbol is drawn at 16 inside a fixed 20-wide slot, so every title starts at titleInset
    // whatever the symbol's own width.
    m_symbol->setSymbolSize(iconSize);
    m_symbol->setSlotWidth(iconSlot);
    // An ignored horizontal policy lets the layout squeeze the title below its text width, so the
    // label elides instead of widening the sidebar; fullWidth reports what the whole title would
    // need.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(contentInset, 0, contentInset, 0);
    row->setSpacing(spacing);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // Stretch 1 gives the title all the spare width, which pushes the badge to the right edge.
    row->addWidget(m_title, 1);
    row->addWidget(m_accessory, 0, Qt::AlignVCenter);
    // Starts in the unselected colours until the owner reports a selection.
    setHighlight(Highlight::None);
}

QString SidebarLabel::title() const
{
    return m_title->text();
}

void SidebarLabel::setTitle(const QString &title)
{
    m_title->setText(title);
}

void SidebarLabel::setSystemImage(const QString &name)
{
    m_symbol->setName(name);
}

void SidebarLabel::setHighlight(Highlight highlight)
{
    // Emphasized turns everything white on the accent. Muted keeps the primary title and accent
    // symbol but hands the badge the primary colour. None passes nullopt, so the badge falls back
    // to its own secondary number and yellow lock.
    const bool onAccent = highlight == Highlight::Emphasized;
    Theme::setTextColor(m_title, onAccent ? Theme::Color::White : Theme::Color::Primary);
    m_symbol->setColor(onAccent ? Theme::Color::White : Theme::Color::Accent);
    m_accessory->setSelectedColor(highlight == Highlight::None
                                      ? std::nullopt
                                      : std::optional(onAccent ? Theme::Color::White : Theme::Color::Primary));
}

int SidebarLabel::fullWidth() const
{
    // Mirrors the layout: two insets, the icon slot, two spacings between three widgets, the
    // title's advance and the badge's hint. A 100-pixel title and a 30-pixel badge give 32 + 20 +
    // 14 + 100 + 30 = 196.
    return 2 * contentInset + iconSlot + spacing + m_title->fontMetrics().horizontalAdvance(m_title->text()) + spacing
        + m_accessory->sizeHint().width();
}

PageRow::PageRow(const QString &title, const QString &systemImage, qsizetype count, QWidget *parent)
    : SidebarLabel(title, systemImage, parent)
{
    setCount(count);
}

void PageRow::setCount(qsizetype count)
{
    accessory()->set(false, count);
}

SidebarRow::SidebarRow(const ReportSection &section, QWidget *parent)
    : SidebarLabel(QString(), QString(), parent)
{
    setSection(section);
}

void SidebarRow::setSection(const ReportSection &section)
{
    setTitle(AuditText::text(section.title));
    // Tagged with the untranslated title, so the tag stays the same whatever the language.
    demoTarget(this, QStringLiteral("section:") + section.title);
    setSystemImage(SectionIcon::name(section.title));
    const qsizetype blocked = section.blockedCount();
    // The lock shows when at least one read was blocked; the number is the found count,
    // independent of the lock.
    accessory()->set(blocked > 0, section.foundCount());
    accessory()->setToolTip(blockedText(blocked));
}

QString SidebarRow::blockedText(qsizetype blocked)
{
    // Zero or a negative count gives an empty string, which leaves the badge with no tooltip.
    if (blocked <= 0)
        return {};
    return Text::fill(Text::tr("%lld blocked by macOS"), {qint64(blocked)});
}
