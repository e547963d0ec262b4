#pragma once

#include "widgets/Theme.h"

#include <QFrame>

#include <optional>

class QVBoxLayout;

// A rounded panel that groups a few views: a fill (one colour or a gradient from the leading to
// the trailing edge), an optional outline, and padding around its layout. A clickable card is one
// button: its whole rectangle takes the click. Its content goes into content(), a column padded
// 12 points on every side.
class Card : public QFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);

    void setFill(Theme::Color color, qreal opacity);
    void setGradient(Theme::Color leading, qreal leadingOpacity, Theme::Color trailing, qreal trailingOpacity);
    void setOutline(Theme::Color color, qreal opacity);
    void setRadius(qreal radius);
    QVBoxLayout *content() const { return m_content; }
    void setPadding(const QMargins &padding);
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Stop
    {
        Theme::Color color;
        qreal opacity;
    };

    Stop m_leading{Theme::Color::QuaternaryFill, 0.5};
    std::optional<Stop> m_trailing;
    std::optional<Stop> m_outline;
    qreal m_radius = 10;
    QVBoxLayout *m_content;
    bool m_clickable = false;
    bool m_pressed = false;
};
