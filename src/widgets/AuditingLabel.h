#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

// The progress text of a running audit: the words followed by dots that count from none to three
// and start again, or a fixed ellipsis under Reduce Motion. The dots come from the clock, so every
// such label on screen shows the same number at the same moment. It takes the font and colour of
// the place it stands in, keeps the width of its longest form, and reads as the words alone.
class AuditingLabel : public QWidget
{
    Q_OBJECT
public:
    explicit AuditingLabel(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // What the label shows at a moment.
    static QString shownText(const QString &text, const QDateTime &now, bool reduceMotion);
    // 0 to 3: the whole 0.45 s steps since 1 January 2001 UTC, modulo 4.
    static int dotCount(const QDateTime &now);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleTick();

    QString m_text;
    QTimer m_tick;
    bool m_reduceMotion = false;
};
