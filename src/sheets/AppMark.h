#pragma once

#include <QWidget>

// The application's badge: its own icon when it runs from an application bundle, otherwise a
// rounded square in indigo and blue carrying a white magnifying glass. Always size by size.
class AppMark : public QWidget
{
    Q_OBJECT
public:
    explicit AppMark(int size, QWidget *parent = nullptr);

    // Draws the badge into `rect` (a square); shared with views that draw it themselves.
    static void paint(QPainter &painter, const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
};
