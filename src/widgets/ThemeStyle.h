#pragma once

#include <QList>
#include <QPointer>
#include <QProxyStyle>

class QAbstractScrollArea;
class QFocusFrame;

// Fusion with a Mac's manners: overlay scroll bars that take no room, show no arrows and appear
// while the page scrolls or the pointer is over it, a focus
// ring in the accent colour drawn around (not inside) the focused control, rounded push buttons
// with a Mac's padding, and the default button filled with the accent colour.
class ThemeStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ThemeStyle();
    ~ThemeStyle() override;

    // The corner radius the focus ring follows; views whose shape the style cannot guess set it.
    static void setFocusRingRadius(QWidget *widget, qreal radius);
    // Leaves the widget without a ring (a source list shows focus through its selection).
    static void setFocusRingHidden(QWidget *widget);
    // The widget the ring is drawn around at the moment, if any.
    QWidget *focusRingTarget() const;

    void polish(QApplication *application) override;
    void unpolish(QApplication *application) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWidget *widget, Qt::FocusReason reason);
    void hoverChanged(QAbstractScrollArea *area, bool entered);
    bool isHovered(const QWidget *scrollBar) const;

    QPointer<QFocusFrame> m_ring;
    QPointer<QWidget> m_lastRinged;
    // The scroll areas under the pointer, whose bars show while it stays.
    QList<QPointer<QAbstractScrollArea>> m_hovered;
};
