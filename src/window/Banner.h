#pragma once

#include "widgets/Theme.h"

#include <QFrame>

class QHBoxLayout;
class QPainter;

namespace Banner {
// The background of a row of the banner strip: the window's background with `color` above it
// (callers pass it already faded), square corners.
void fill(QPainter &painter, const QRect &rect, const QColor &color);
} // namespace Banner

// One row of the banner strip, padded 10 points, in the callout font, on Banner::fill.
class BannerRow : public QFrame
{
    Q_OBJECT

public:
    BannerRow(Theme::Color tint, QWidget *parent = nullptr);

    QHBoxLayout *row() const { return m_row; }
    void setTint(Theme::Color tint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    Theme::Color m_tint;
};
