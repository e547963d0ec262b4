/*
 * Lays out a label's text so that each digit takes a cell as wide as the widest of '0' to '9',
 * while runs of other characters keep their own advance. forEachPiece splits the text into single
 * digits and runs of other characters. textWidth adds up the cells and run advances, and draw
 * walks the same pieces and centres each digit in its cell. sizeHint and paintEvent both measure
 * through textWidth, so the hinted width and the painted width agree.
 */
#include "widgets/FigureLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Calls `piece(text, isDigit)` for each digit and each run of other characters, in order.
template<typename Piece>
void forEachPiece(const QString &text, Piece piece)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isDigit()) {
            // Each digit is a piece of its own so that it gets its own cell: "v12b" gives "v",
            // "1", "2", "b".
            piece(text.mid(i, 1), true);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isDigit())
            ++end;
        piece(text.mid(i, end - i), false);
        i = end;
    }
}

} // namespace

FigureLabel::FigureLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

FigureLabel *FigureLabel::secondary(const QString &text, Theme::TextStyle style)
{
    auto *label = new FigureLabel(text);
    Theme::setTextStyle(label, style);
    Theme::setTextColor(label, Theme::Color::Secondary);
    return label;
}

int FigureLabel::digitCell(const QFontMetrics &metrics)
{
    // For example, if '1' is 5 wide and every other digit is 7, the cell is 7.
    int cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QChar::fromLatin1(c)));
    return cell;
}

int FigureLabel::textWidth(const QFontMetrics &metrics, const QString &text)
{
    const int cell = digitCell(metrics);
    int total = 0;
    forEachPiece(text, [&](const QString &piece, bool digit) {
        total += digit ? cell : metrics.horizontalAdvance(piece);
    });
    return total;
}

void FigureLabel::draw(QPainter &painter, const QPointF &origin, const QString &text)
{
    const QFontMetrics metrics(painter.font());
    const int cell = digitCell(metrics);
    qreal x = origin.x();
    forEachPiece(text, [&](const QString &piece, bool digit) {
        const int advance = metrics.horizontalAdvance(piece);
        // A digit is shifted by half its spare room: a '1' of advance 5 in a cell of 7 is drawn
        // 1.0 to the right of x.
        painter.drawText(QPointF(digit ? x + (cell - advance) / 2.0 : x, origin.y()), piece);
        x += digit ? cell : advance;
    });
}

QSize FigureLabel::sizeHint() const
{
    return {textWidth(fontMetrics(), text()), fontMetrics().height()};
}

void FigureLabel::paintEvent(QPaintEvent *)
{
    // Paints everything itself instead of calling QLabel's painting, so the text is not drawn
    // twice.
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int free = width() - textWidth(metrics, text());
    // visualAlignment turns leading and trailing alignment into left or right according to the
    // layout direction.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
    const int x = horizontal & Qt::AlignRight ? free : horizontal & Qt::AlignHCenter ? free / 2 : 0;
    // Centres the font's height in the label and adds the ascent to get the baseline.
    draw(painter, QPointF(x, (height() - metrics.height()) / 2 + metrics.ascent()), text());
}
