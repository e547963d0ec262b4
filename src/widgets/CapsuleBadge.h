#pragma once

#include "widgets/Theme.h"

#include <QWidget>

// A short label on a capsule of its own colour, such as "Reads every site": an optional symbol and
// the text in the caption style with semibold weight, in the colour, on the colour at 15 % opacity.
class CapsuleBadge : public QWidget
{
    Q_OBJECT
public:
    CapsuleBadge(const QString &text, Theme::Color color, const QString &systemImage = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Space around the text, in points left and right and above and below.
    void setPadding(int horizontal, int vertical);
    // The capsule's own fill instead of the colour at 15 %.
    void setFill(Theme::Color fill, qreal opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_symbol;
    Theme::Color m_color;
    Theme::Color m_fill;
    qreal m_fillOpacity;
    int m_horizontal;
    int m_vertical;
};
