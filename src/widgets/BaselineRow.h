#pragma once

#include <QHBoxLayout>

// A row whose parts line up on their first text baselines, as a title beside a button or a size
// should: box layouts only centre or top-align. A part may be a single view or a column (a layout,
// or a view holding one) whose first line is a wrapping title: the row lines up on that first
// line. The parts are top-aligned, moved down to the lowest baseline, and the row is as tall as
// that needs.
class BaselineRow : public QHBoxLayout
{
    Q_OBJECT
public:
    using QHBoxLayout::QHBoxLayout;

    // Where the first line of text of `view`, laid out `height` tall, has its baseline, from the
    // view's top: a label's or a button's own text, a container's first line of text.
    static int baseline(const QWidget *view, int height);
    // The same for any layout item: a view, a column (its first part) or a row (its lowest).
    static int baseline(const QLayoutItem *item, int height);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int lowestBaseline(bool minimum) const;
    int extraHeight(bool minimum) const;
};
