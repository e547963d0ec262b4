#pragma once

#include <QLabel>

// Plain text wrapped onto at most a few lines; the last shown line ends with an ellipsis when the
// text goes on. The whole text stays selectable through copy and shows as the tooltip when cut.
class ClampedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClampedLabel(int lines, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clamp();
    QString clamped(int width) const;

    QString m_full;
    int m_lines;
    int m_clampedWidth = -1;
};
