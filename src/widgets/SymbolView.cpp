#include "widgets/SymbolView.h"

#include "widgets/Symbols.h"

#include <QPainter>

SymbolView::SymbolView(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void SymbolView::setColor(std::optional<Theme::Color> color)
{
    m_color = color;
    update();
}

void SymbolView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void SymbolView::setSymbolSize(int pixels)
{
    m_size = pixels;
    updateGeometry();
    update();
}

void SymbolView::setTextStyle(Theme::TextStyle style)
{
    setSymbolSize(qRound(Theme::pixelSize(style) * 4.0 / 3.0));
}

void SymbolView::setSlotWidth(int pixels)
{
    m_slot = pixels;
    updateGeometry();
}

QSize SymbolView::sizeHint() const
{
    return {std::max(m_size, m_slot), m_size};
}

void SymbolView::paintEvent(QPaintEvent *)
{
    if (m_name.isEmpty() || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QColor color = m_color ? Theme::color(*m_color)
                                 : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                   foregroundRole());
    const QPoint corner((width() - m_size) / 2, (height() - m_size) / 2);
    painter.drawPixmap(corner, Symbols::pixmap(m_name, QSize(m_size, m_size), color, devicePixelRatioF()));
}
