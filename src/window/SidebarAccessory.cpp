/*
 * The trailing accessory of a sidebar row: a lock symbol and a right-aligned count side by side.
 * set hides the lock by opacity, so its 12 px slot stays and the count does not shift, and it
 * shows the count only when it is above zero. setSelectedColor gives both parts one colour while a
 * row is selected, and nullopt restores yellow for the lock and secondary for the count.
 */
#include "window/SidebarAccessory.h"

#include "platform/Text.h"
#include "widgets/FigureLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

SidebarAccessory::SidebarAccessory(bool locked, qsizetype count, QWidget *parent)
    : QWidget(parent), m_lock(new SymbolView(u"lock.fill"_s)), m_count(new FigureLabel)
{
    m_lock->setTextStyle(Theme::TextStyle::Caption);
    m_lock->setSlotWidth(12);
    m_lock->setFixedWidth(12);
    m_count->setMinimumWidth(18);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts in the unselected colours.
    setSelectedColor(std::nullopt);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_lock, 0, Qt::AlignVCenter);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    set(locked, count);
}

void SidebarAccessory::set(bool locked, qsizetype count)
{
    m_locked = locked;
    m_lock->setOpacity(locked ? 1.0 : 0.0);
    // A zero or negative count leaves the label empty instead of showing 0.
    m_count->setText(count > 0 ? Text::fill(Text::tr("%lld"), {qint64(count)}) : QString());
}

void SidebarAccessory::setSelectedColor(std::optional<Theme::Color> text)
{
    m_lock->setColor(text.value_or(Theme::Color::Yellow));
    Theme::setTextColor(m_count, text.value_or(Theme::Color::Secondary));
}

QString SidebarAccessory::countText() const
{
    return m_count->text();
}
