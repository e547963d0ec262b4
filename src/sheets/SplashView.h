#pragma once

#include <QWidget>

class QVariantAnimation;

// The once-a-day splash over the whole main window: the badge, the product name and the tagline,
// coming in on one spring. A click anywhere on it is reported; the window decides what it ends.
class SplashView : public QWidget
{
    Q_OBJECT
public:
    explicit SplashView(QWidget *parent = nullptr);

    // 0 before the entrance, 1 once it has settled (a spring, so it may pass 1 on the way).
    qreal entrance() const { return m_entrance; }
    bool isEntering() const;

Q_SIGNALS:
    void clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVariantAnimation *m_animation;
    qreal m_entrance = 0;
    bool m_appeared = false;
};
