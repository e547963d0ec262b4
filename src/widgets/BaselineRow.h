#pragma once

#include <QHBoxLayout>

#include <optional>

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
    int minimumHeightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // The heights below read every part's baseline and wrap every text part again: each layout
    // above the row asks for them on every pass, so they are kept until the parts change.
    struct Heights
    {
        int width = -1;
        int height = 0;
        int minimum = 0;
    };
    const Heights &heightsForWidth(int width) const;
    // By whether the parts are as small as they go.
    int lowestBaseline(bool minimum) const;
    int extraHeight(bool minimum) const;

    mutable std::optional<int> m_lowest[2];
    mutable std::optional<int> m_extra[2];
    // The last two widths asked for: a row is asked at its own width and, while the page around
    // it changes, at one other.
    mutable Heights m_heights[2];
    mutable int m_nextHeights = 0;
};
