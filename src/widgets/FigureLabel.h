#pragma once

#include "widgets/Theme.h"

#include <QLabel>

// One line of plain text whose digits all take the width of the widest digit, so a size, count
// or date keeps its place as it changes and figures in a column line up, whatever the font's own
// digits are. A label in all else (font, colour, alignment); the kit's one way of showing a figure.
class FigureLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FigureLabel(const QString &text = {}, QWidget *parent = nullptr);
    // A figure in the text style and the secondary colour, as sizes and dates beside a row's title are.
    static FigureLabel *secondary(const QString &text, Theme::TextStyle style = Theme::TextStyle::Body);

    // The width of a digit's cell: that of the widest digit.
    static int digitCell(const QFontMetrics &metrics);
    // How wide `text` is laid out with digits in cells.
    static int textWidth(const QFontMetrics &metrics, const QString &text);
    // Draws `text` from `origin` (on its baseline) with digits centred in their cells; the runs
    // between digits are drawn whole, so their letters keep their kerning and joins.
    static void draw(QPainter &painter, const QPointF &origin, const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
