#pragma once

#include <QHBoxLayout>

// A row whose views line up on their texts' baselines, as a title beside a button should: box
// layouts only centre or top-align. Each view's text is taken to sit centred in its height, as
// labels and push buttons draw it; the views are top-aligned and then moved down to the lowest
// baseline, and the row is as tall as that needs.
class BaselineRow : public QHBoxLayout
{
    Q_OBJECT
public:
    using QHBoxLayout::QHBoxLayout;

    // Where the text of `view`, `height` tall, has its baseline, from the view's top.
    static int baseline(const QWidget *view, int height);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int extraHeight(bool minimum) const;
};
