/*
 * Shows a figure with its digits in cells as wide as the widest digit, and animates a change.
 * setText keeps the old text in m_previous and starts m_roll, a 0-to-1 animation on the spring's
 * duration and curve, and each of its steps repaints. paintEvent compares the two texts position
 * by position: each changed character rises into place and fades in, while the old one rises away
 * and fades out. When the roll finishes, m_previous is cleared and the geometry is asked for
 * again, since sizeHint covers the wider of the two texts while both show.
 */
#include "widgets/FigureText.h"

#include "widgets/FigureLabel.h"
#include "widgets/Spring.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <numeric>

FigureText::FigureText(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_roll.setStartValue(0.0);
    m_roll.setEndValue(1.0);
    m_roll.setDuration(Spring::duration());
    m_roll.setEasingCurve(Spring::curve());
    connect(&m_roll, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_roll, &QVariantAnimation::finished, this, [this] {
        m_previous.clear();
        updateGeometry();
    });
}

void FigureText::setText(const QString &text)
{
    if (text == m_text)
        return;
    // A change during a roll stops it and rolls from the text set last, not from the one before
    // that.
    m_roll.stop();
    m_previous = m_text;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    // There is no roll when hidden, under reduced motion, or from an empty text; m_previous is
    // then cleared so that painting and sizeHint see only the new text.
    if (isVisible() && !Theme::reduceMotion() && !m_previous.isEmpty())
        m_roll.start();
    else
        m_previous.clear();
    update();
}

QList<int> FigureText::advances(const QString &text) const
{
    const QFontMetrics metrics = fontMetrics();
    const int digit = FigureLabel::digitCell(metrics);
    QList<int> result;
    result.reserve(text.size());
    // Measured per character rather than by runs as FigureLabel does, because each character is
    // placed and animated on its own.
    for (const QChar c : text)
        result.append(c.isDigit() ? digit : metrics.horizontalAdvance(c));
    return result;
}

int FigureText::width(const QString &text) const
{
    const QList<int> all = advances(text);
    return std::accumulate(all.cbegin(), all.cend(), 0);
}

QSize FigureText::sizeHint() const
{
    return {std::max(width(m_text), width(m_previous)), fontMetrics().height()};
}

void FigureText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const qreal progress = isRolling() ? m_roll.currentValue().toReal() : 1.0;
    // The distance a character travels is 60% of the font height, for example 12 pixels for a
    // height of 20.
    const qreal rise = metrics.height() * 0.6;

    // One character in its cell, moved up by `offset` and faded by `opacity`.
    const auto draw = [&](const QString &text, qsizetype index, int x, int cell, qreal offset, qreal opacity) {
        const QString c = text.mid(index, 1);
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        const int inset = (cell - metrics.horizontalAdvance(c)) / 2;
        painter.drawText(QPointF(x + inset, baseline - offset), c);
    };

    const QList<int> cells = advances(m_text);
    const QList<int> oldCells = advances(m_previous);
    int x = 0;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        // Characters are compared by index. For "3 of 12" → "3 of 13", only index 6 changes. At
        // progress 0 its new digit sits 12 pixels below the baseline and is invisible; at 0.5 it
        // is 6 pixels below at half opacity.
        const bool changed = progress < 1 && (i >= m_previous.size() || m_previous.at(i) != m_text.at(i));
        draw(m_text, i, x, cells.at(i), changed ? -(1 - progress) * rise : 0, changed ? progress : 1);
        x += cells.at(i);
    }
    // Once the roll is done, the old text is not drawn at all.
    if (progress >= 1)
        return;
    x = 0;
    for (qsizetype i = 0; i < m_previous.size(); ++i) {
        if (i >= m_text.size() || m_previous.at(i) != m_text.at(i))
            draw(m_previous, i, x, oldCells.at(i), progress * rise, 1 - progress);
        x += oldCells.at(i);
    }
}

void FigureText::changeEvent(QEvent *event)
{
    // A new font changes the digit cell and the character advances, so the size hint changes.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
