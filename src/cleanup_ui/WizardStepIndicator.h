#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A row of one capsule per step of the wizard: the current one long, those up to it in the accent
// colour. A step change glides with the clean-up screens' spring.
class WizardStepIndicator : public QWidget
{
    Q_OBJECT
public:
    WizardStepIndicator(int steps, QWidget *parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int step);
    // Whether the capsule of `step` is drawn in the accent colour now.
    bool isReached(int step) const { return step <= m_current; }
    // Its width once any glide has ended.
    static int capsuleWidth(bool current) { return current ? 22 : 8; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_steps;
    int m_current = 0;
    int m_previous = 0;
    QVariantAnimation m_glide;
};
