#pragma once

#include "widgets/Theme.h"

#include <QWidget>

#include <optional>

class QPainter;

// One system symbol drawn at a fixed size. Without a colour of its own it takes the widget's text
// colour, so it matches the text beside it.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolView(const QString &name = {}, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    // Changes the symbol with the replace transition: the old one shrinks and fades as the new one
    // grows into its place.
    void replaceName(const QString &name);
    // The bounce effect: the symbol swells and settles back, once per call.
    void bounce();
    void setColor(std::optional<Theme::Color> color);
    void setOpacity(qreal opacity);
    // The symbol's size; the widget is at least this wide and tall.
    void setSymbolSize(int pixels);
    // Sizes the symbol as a symbol set in the text style: the set draws inside a margin, so its box
    // is a third larger than the text.
    void setTextStyle(Theme::TextStyle style);
    // Draws the symbol as in a font of this weight: bolder or lighter lines.
    void setWeight(QFont::Weight weight);
    QFont::Weight weight() const { return m_weight; }
    // Widens the slot the symbol is centred in, so symbols of different shapes line up.
    void setSlotWidth(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &painter, const QString &name, qreal scale, qreal opacity) const;

    QString m_name;
    QString m_replaced;
    qreal m_replace = 1;
    qreal m_swell = 0;
    std::optional<Theme::Color> m_color;
    qreal m_opacity = 1.0;
    int m_size = 16;
    QFont::Weight m_weight = QFont::Normal;
    int m_slot = 0;
};
