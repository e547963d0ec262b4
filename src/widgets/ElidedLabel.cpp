/*
 * Draws its own text rather than through QLabel. The setters store state and ask for a repaint,
 * and paintEvent draws shownText, which turns line breaks into spaces and elides to the room that
 * room() allows for the current contents width. For more than one line, heightForWidth elides the
 * same way at the width it is given and counts the wrapped lines with linesFor, so the height
 * asked for matches what is painted. The tooltip is refreshed whenever the text, the elide mode,
 * the line count or the size changes.
 */
#include "widgets/ElidedLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void ElidedLabel::setText(const QString &text)
{
    // An unchanged text skips the accessible name, tooltip, relayout and repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateToolTip();
    updateGeometry();
    update();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    updateToolTip();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Any count below 1 means one line. Several lines let the height follow the width through
    // heightForWidth; one line keeps a fixed height.
    m_lines = std::max(1, lines);
    setSizePolicy(QSizePolicy::Preferred, m_lines > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    updateToolTip();
    updateGeometry();
    update();
}

int ElidedLabel::room(int width) const
{
    if (m_lines == 1)
        return width;
    // For example, 3 lines at width 200 with a widest glyph of 12 give 3 × 188 = 564 pixels of
    // one-line text, which the wrapped drawing then spreads over the lines.
    return m_lines * (width - fontMetrics().maxWidth());
}

QString ElidedLabel::shownText() const
{
    // Line breaks in outside text would otherwise draw a second line into a one-line label.
    QString oneLine = m_text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fontMetrics().elidedText(oneLine, m_mode, room(contentsRect().width()));
}

bool ElidedLabel::isElided() const
{
    return fontMetrics().horizontalAdvance(m_text) > room(contentsRect().width());
}

int ElidedLabel::linesFor(const QString &text, int width) const
{
    if (m_lines == 1 || width <= 0)
        return 1;
    // The box is very tall so that only the wrapping bounds the height. For example, a height of
    // 46 with a line spacing of 15 rounds to 3 lines, which is then kept within 1 and m_lines.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWrapAnywhere, text);
    return std::clamp(int(std::lround(qreal(bounds.height()) / fontMetrics().lineSpacing())), 1, m_lines);
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Works from the width it is given, less the margins, rather than contentsRect, because a
    // layout asks before it resizes the label.
    const int inner = width - m.left() - m.right();
    QString oneLine = m_text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString shown = fontMetrics().elidedText(oneLine, m_mode, room(inner));
    return linesFor(shown, inner) * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

void ElidedLabel::updateToolTip()
{
    setToolTip(isElided() ? m_text : QString());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    return {fm.horizontalAdvance(m_text) + m.left() + m.right() + 1, fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    return {fm.horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // A disabled label takes the Disabled colour group of its foreground role.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int flags = m_lines == 1 ? Qt::TextSingleLine : Qt::TextWrapAnywhere;
    painter.drawText(contentsRect(), int(m_alignment.toInt()) | flags, shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateToolTip();
}
