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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_symbol;
    Theme::Color m_color;
};
