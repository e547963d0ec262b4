#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A figure such as "212.4 GB" or "3 of 12", its digits in the cells FigureLabel lays them in, so a changing figure
// does not jitter, whatever the font's own digits are. When the text changes while on screen, each
// character that changed rolls upwards into place on the spring (never counting down), the others
// stay put. The text is plain; it takes the font and colour of the widget.
class FigureText : public QWidget
{
    Q_OBJECT
public:
    explicit FigureText(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Whether a change is rolling into place now.
    bool isRolling() const { return m_roll.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The advance of each character of `text`: digits all take the widest digit's.
    QList<int> advances(const QString &text) const;
    int width(const QString &text) const;

    QString m_text;
    QString m_previous;
    QVariantAnimation m_roll;
};
