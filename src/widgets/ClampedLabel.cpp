#include "widgets/ClampedLabel.h"

#include <QEvent>

using namespace Qt::StringLiterals;

ClampedLabel::ClampedLabel(int lines, QWidget *parent) : QLabel(parent), m_lines(lines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(lines > 1);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ClampedLabel::setFullText(const QString &text)
{
    if (text == m_full && m_clampedWidth >= 0)
        return;
    m_full = text;
    m_clampedWidth = -1;
    updateGeometry();
    clamp();
}

void ClampedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    m_clampedWidth = -1;
    clamp();
}

void ClampedLabel::setHelpText(const QString &text)
{
    m_help = text;
    m_clampedWidth = -1;
    clamp();
}

// One line asks for the whole text and makes do with an ellipsis, so it never widens what holds it.
QSize ClampedLabel::sizeHint() const
{
    if (m_lines > 1)
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

QSize ClampedLabel::minimumSizeHint() const
{
    if (m_lines > 1)
        return QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(u"…"_s) + margins.left() + margins.right(), QLabel::sizeHint().height()};
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    clamp();
}

void ClampedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_clampedWidth = -1;
        clamp();
    }
}

// Measured once per width, text and font: a row that only moves or is set again costs nothing.
void ClampedLabel::clamp()
{
    if (width() == m_clampedWidth)
        return;
    m_clampedWidth = width();
    const QString shown = clamped(width());
    if (shown != text())
        setText(shown);
    if (!m_help.isEmpty())
        setToolTip(m_help);
    else
        setToolTip(shown == m_full ? QString() : m_full);
}

QString ClampedLabel::clamped(int width) const
{
    if (width <= 0)
        return m_full;
    const QFontMetrics metrics(font());
    if (m_lines == 1)
        return metrics.elidedText(m_full, m_mode, width - contentsMargins().left() - contentsMargins().right());
    const auto height = [&](const QString &candidate) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, candidate).height();
    };
    // Measured rather than worked out from the line spacing: wrapped lines stand a full line height
    // apart even in a font whose line spacing is less than that.
    const int limit = height(QStringList(m_lines, u"X"_s).join(u'\n'));
    const auto fits = [&](const QString &candidate) { return height(candidate) <= limit; };
    if (fits(m_full))
        return m_full;
    // The longest cut that still fits, found by halving.
    qsizetype low = 0;
    qsizetype high = m_full.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(m_full.first(middle) + u"…"_s))
            low = middle;
        else
            high = middle - 1;
    }
    return m_full.first(low) + u"…"_s;
}
