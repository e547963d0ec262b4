/*
 * Draws a row of equal-width segments over one rounded fill, with the current segment raised.
 * Clicks and the Left and Right keys go through setCurrentIndex, the one place that changes the
 * choice and emits currentIndexChanged. segment() maps a logical index to its rectangle, mirrored
 * in right-to-left layouts. Painting and hit-testing share it, so a click lands on the segment
 * drawn there. sizeHint gives every segment the width of the widest label.
 */
#include "widgets/SegmentedControl.h"

#include "widgets/Shapes.h"
#include "widgets/Theme.h"
#include "widgets/ThemeStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int inset = 2;
constexpr int textPadding = 12;
constexpr qreal radius = 6;
} // namespace

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    ThemeStyle::setFocusRingRadius(this, radius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setItems(items);
}

void SegmentedControl::setItems(const QStringList &items)
{
    m_items = items;
    // Keeps the previous choice while it still fits and otherwise pulls it into range. Starting
    // from -1 with three items, the clamp gives 0; an empty list gives -1.
    m_current = items.isEmpty() ? -1 : std::clamp(m_current, 0, int(items.size()) - 1);
    updateGeometry();
    update();
}

void SegmentedControl::setCurrentIndex(int index)
{
    // Out-of-range and unchanged indices are ignored, so an arrow key pressed past either end, or
    // a click on the current segment, emits nothing.
    if (index < 0 || index >= m_items.size() || index == m_current)
        return;
    m_current = index;
    update();
    Q_EMIT currentIndexChanged(index);
}

int SegmentedControl::segmentWidth() const
{
    int widest = 0;
    for (const QString &item : m_items)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item));
    return widest + 2 * textPadding;
}

QSize SegmentedControl::sizeHint() const
{
    return {int(m_items.size()) * segmentWidth() + 2 * inset, fontMetrics().height() + 8 + 2 * inset};
}

QRectF SegmentedControl::segment(int index) const
{
    // The drawn width is shared out evenly, not taken from sizeHint's per-item width, and max(1,
    // …) avoids dividing by zero when there are no items. A 184-wide control with 3 items gives
    // (184 - 4) / 3 = 60 per segment.
    const qreal width = (rect().width() - 2.0 * inset) / std::max(1, int(m_items.size()));
    const int visual = layoutDirection() == Qt::RightToLeft ? int(m_items.size()) - 1 - index : index;
    return {inset + visual * width, qreal(inset), width, qreal(height() - 2 * inset)};
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fill(painter, Shapes::rounded(rect(), radius), Theme::color(Theme::Color::QuaternaryFill, 1.5));
    const bool dark = Theme::scheme() == Theme::Scheme::Dark;
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF box = segment(i);
        if (i == m_current) {
            const QColor raised = dark ? Theme::color(Theme::Color::Gray, 0.55) : Theme::color(Theme::Color::ContentBackground);
            // The same shape in the Quaternary colour, half a pixel lower, shows as an edge below
            // the raised segment.
            Shapes::fill(painter, Shapes::rounded(box.translated(0, 0.5), radius - inset), Theme::color(Theme::Color::Quaternary));
            Shapes::fill(painter, Shapes::rounded(box, radius - inset), raised);
        } else if (i > 0 && i - 1 != m_current) {
            painter.setPen(Theme::color(Theme::Color::Separator));
            const qreal x = layoutDirection() == Qt::RightToLeft ? box.right() : box.left();
            painter.drawLine(QPointF(x, box.top() + 4), QPointF(x, box.bottom() - 4));
        }
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_items.at(i), Qt::ElideRight, int(box.width()) - 4));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (segment(i).contains(event->position())) {
            setCurrentIndex(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (event->key() == Qt::Key_Left)
        setCurrentIndex(m_current + (rtl ? 1 : -1));
    else if (event->key() == Qt::Key_Right)
        setCurrentIndex(m_current + (rtl ? -1 : 1));
    else
        QWidget::keyPressEvent(event);
}
