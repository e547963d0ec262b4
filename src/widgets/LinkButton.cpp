/*
 * Draws a clickable text, with an optional symbol, through SymbolText and keeps its size in step
 * with that drawing. The size hint and the painting use the same one-pixel inset, font and figures
 * flag, so a change to the font or the flag asks the layout to measure again. Enter and leave only
 * set the hover flag that turns the underline on and off.
 */
#include "widgets/LinkButton.h"

#include "widgets/SymbolText.h"
#include "widgets/Theme.h"
#include "widgets/ThemeStyle.h"

#include <QDesktopServices>
#include <QEvent>
#include <QPainter>

LinkButton::LinkButton(const QString &text, const QString &systemImage, QWidget *parent)
    : QAbstractButton(parent), m_symbol(systemImage)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the link, but a click does not move focus to it.
    setFocusPolicy(Qt::TabFocus);
    ThemeStyle::setFocusRingRadius(this, 3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

LinkButton::LinkButton(const QString &text, const QUrl &url, QWidget *parent) : LinkButton(text, QString(), parent)
{
    m_url = url;
    setToolTip(url.toString());
    // The lambda reads m_url when the click happens, not when the connection is made.
    connect(this, &QAbstractButton::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
}

void LinkButton::changeEvent(QEvent *event)
{
    // The font comes from the place the link stands in, often after it was made.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void LinkButton::setFigures(bool figures)
{
    m_figures = figures;
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const
{
    // The two extra pixels each way are the one-pixel border that paintEvent leaves around the
    // text.
    return SymbolText::size(fontMetrics(), m_symbol, text(), m_figures) + QSize(2, 2);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor color = isEnabled() ? Theme::color(Theme::Color::Accent) : Theme::color(Theme::Color::Tertiary);
    // darker(130) divides the colour's brightness by 1.3 while the button is held down.
    if (isDown())
        color = color.darker(130);
    QFont f = font();
    f.setUnderline(m_hovered && isEnabled());
    painter.setFont(f);
    SymbolText::draw(painter, rect().adjusted(1, 1, -1, -1), m_symbol, text(), color, devicePixelRatioF(), m_figures);
}

void LinkButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void LinkButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
