/*
 * A rounded, themed panel with a padded column layout for its content. Setters store the fill,
 * gradient, outline and radius, then repaint; setRadius also hands the radius to the theme's focus
 * ring. Painting layers the fill, a press overlay while pressed, and an outline drawn inside the
 * edge. When clickable, a left press marks the card pressed and a release inside it emits clicked;
 * Space, Return or Enter emit it too.
 */
#include "widgets/Card.h"

#include "widgets/Shapes.h"
#include "widgets/ThemeStyle.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

Card::Card(QWidget *parent) : QFrame(parent), m_content(new QVBoxLayout(this))
{
    setFrameShape(QFrame::NoFrame);
    m_content->setContentsMargins(12, 12, 12, 12);
    m_content->setSpacing(8);
    ThemeStyle::setFocusRingRadius(this, m_radius);
}

void Card::setFill(Theme::Color color, qreal opacity)
{
    // A plain fill clears the trailing stop, and that is what turns the gradient off in
    // paintEvent.
    m_leading = {color, opacity};
    m_trailing.reset();
    update();
}

void Card::setGradient(Theme::Color leading, qreal leadingOpacity, Theme::Color trailing, qreal trailingOpacity)
{
    m_leading = {leading, leadingOpacity};
    m_trailing = Stop{trailing, trailingOpacity};
    update();
}

void Card::setOutline(Theme::Color color, qreal opacity)
{
    m_outline = Stop{color, opacity};
    update();
}

void Card::setRadius(qreal radius)
{
    m_radius = radius;
    ThemeStyle::setFocusRingRadius(this, radius);
    update();
}

void Card::setPadding(const QMargins &padding)
{
    m_content->setContentsMargins(padding);
}

void Card::setClickable(bool clickable)
{
    m_clickable = clickable;
    // Tab focus only: the keyboard reaches the card, but a mouse click does not give it focus.
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    QBrush brush(Theme::color(m_leading.color, m_leading.opacity));
    if (m_trailing) {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        // Under a right-to-left layout the gradient runs the other way, so the leading colour
        // stays on the leading edge.
        if (layoutDirection() == Qt::RightToLeft)
            gradient = QLinearGradient(box.topRight(), box.topLeft());
        gradient.setColorAt(0, Theme::color(m_leading.color, m_leading.opacity));
        gradient.setColorAt(1, Theme::color(m_trailing->color, m_trailing->opacity));
        brush = QBrush(gradient);
    }
    Shapes::fill(painter, Shapes::rounded(box, m_radius), brush);
    // The overlay uses the same rounded shape over the fill, so only the card's own area is tinted
    // while it is held.
    if (m_pressed)
        Shapes::fill(painter, Shapes::rounded(box, m_radius), Theme::color(Theme::Color::Quaternary));
    if (m_outline)
        Shapes::outlineInside(painter, box, m_radius, Theme::color(m_outline->color, m_outline->opacity));
}

void Card::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and any press on a card that is not clickable, go on to QFrame without
    // marking the card pressed.
    if (!m_clickable || event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_pressed = true;
    update();
}

void Card::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no earlier press does nothing here. A release outside the card clears the
    // pressed look without emitting, so dragging off the card cancels the click.
    if (!m_clickable || !m_pressed)
        return QFrame::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void Card::keyPressEvent(QKeyEvent *event)
{
    // The keys emit at once on press, with no pressed look and no release needed.
    if (m_clickable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}
