#pragma once

#include <QFrame>

// Plain text on one line (or up to a few, broken anywhere) that is cut with an ellipsis when it
// does not fit, instead of pushing the views beside it away. When cut, the whole text shows as its
// tooltip.
class ElidedLabel : public QFrame
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Paths are best cut in the middle, so both the start and the file name stay.
    void setElideMode(Qt::TextElideMode mode);
    void setAlignment(Qt::Alignment alignment);
    // More than one line: the text wraps at any character and is cut only in the last line.
    void setMaximumLines(int lines);
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString shownText() const;
    void updateToolTip();
    // The room for text on all lines, less a character a line for the breaks.
    int room(int width) const;
    int linesFor(const QString &text, int width) const;

    QString m_text;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_lines = 1;
};
