#pragma once

#include <QLabel>

// Plain text wrapped onto at most a few lines; the last shown line ends with an ellipsis when the
// text goes on. The whole text stays selectable through copy (a selection over the ellipsis copies
// what it stands for) and shows as the tooltip when cut.
// On one line the text is not wrapped and may be cut elsewhere, as a path is in the middle.
class ClampedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClampedLabel(int lines, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }
    // Where a one-line label cuts its text; at the end unless set.
    void setElideMode(Qt::TextElideMode mode);
    // A help text shown whether the text is cut or not, instead of the whole text when cut.
    void setHelpText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The whole text behind the selection of the shown one.
    QString selectedFullText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void clamp();
    QString clamped(int width) const;
    void copy() const;

    QString m_full;
    int m_lines;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    QString m_help;
    int m_clampedWidth = -1;
    // The shown text is the whole text's first m_head characters, an ellipsis and its last m_tail.
    qsizetype m_head = 0;
    qsizetype m_tail = 0;
};
