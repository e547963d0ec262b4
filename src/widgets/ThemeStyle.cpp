/*
 * Restyles Fusion through a proxy: a single accent focus ring that moves between widgets, filled
 * push buttons, check and radio indicators, and transient scroll bars that stay shown while the
 * pointer is over their area. polish() installs the style as an application event filter. FocusIn
 * and FocusOut events go to focusMoved, which moves one shared QFocusFrame to the widget that
 * should show a ring, and drawControl paints that frame. Enter and Leave on scroll areas update
 * m_hovered, which drawComplexControl checks to draw a bar fully shown. The static setters store a
 * widget's ring radius and hidden flag as dynamic properties that the ring logic reads.
 */
#include "widgets/ThemeStyle.h"

#include "widgets/Theme.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

namespace {

// Used as both the focus frame's margin and its pen width, so the ring fills the margin exactly.
constexpr int ringWidth = 3;
constexpr qreal ringOpacity = 0.6;
constexpr qreal buttonRadius = 5;
// Space between a push button's label and its edges, as on a Mac.
constexpr int buttonPadding = 14;
// Extra height added to a non-flat push button's contents.
constexpr int buttonRise = 10;

// Names of the dynamic properties set through setFocusRingRadius and setFocusRingHidden.
constexpr const char *radiusProperty = "vellumarkFocusRingRadius";
constexpr const char *hiddenProperty = "vellumarkFocusRingHidden";

// Fields one types into take the ring whenever they hold focus; other controls and lists only
// when the keyboard moved it there, so a click or a window's first focus leaves no ring behind.
bool typesIntoIt(const QWidget *widget)
{
    // Editable combo boxes count as fields; read-only text editors do not.
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

bool byKeyboard(Qt::FocusReason reason)
{
    // Only Tab, Backtab and shortcuts count as keyboard moves.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

bool wantsRing(const QWidget *widget, Qt::FocusReason reason)
{
    // Windows, widgets that hid their ring, and widgets that Tab cannot reach never get a ring.
    if (!widget || widget->isWindow() || widget->property(hiddenProperty).toBool()
        || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    return typesIntoIt(widget) || byKeyboard(reason);
}

// A radius set with setFocusRingRadius wins. Otherwise push buttons use the button fill's radius
// so the ring follows their corners, item views use 2 and everything else uses 4.
qreal ringRadius(const QWidget *widget)
{
    const QVariant set = widget->property(radiusProperty);
    if (set.isValid())
        return set.toReal();
    if (qobject_cast<const QPushButton *>(widget))
        return buttonRadius;
    if (qobject_cast<const QAbstractItemView *>(widget))
        return 2;
    return 4;
}

void fillButton(const QStyleOptionButton &button, QPainter *painter)
{
    const bool enabled = button.state & QStyle::State_Enabled;
    const bool down = button.state & (QStyle::State_Sunken | QStyle::State_On);
    const bool dark = Theme::scheme() == Theme::Scheme::Dark;
    // The half-pixel inset puts the one-pixel antialiased edge on pixel centres.
    const QRectF box = QRectF(button.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, buttonRadius, buttonRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An enabled default button is filled with the accent colour and gets no edge; a disabled
    // default button is drawn like any other button.
    if ((button.features & QStyleOptionButton::DefaultButton) && enabled) {
        const QColor accent = Theme::color(Theme::Color::Accent);
        painter->fillPath(shape, down ? accent.darker(125) : accent);
    } else {
        const QColor face = button.palette.color(QPalette::Button);
        // When pressed, the face lightens in dark mode and darkens in light mode, so the press
        // always shows against the surrounding surface.
        painter->fillPath(shape, down ? (dark ? face.lighter(135) : face.darker(112)) : face);
        painter->setPen(QPen(Theme::color(Theme::Color::Tertiary, dark ? 0.5 : 0.55), 1));
        painter->drawPath(shape);
    }
    painter->restore();
}

// A Mac's tick box and radio button: accent-filled with a white mark when on, a raised face with
// a fine edge when off, so both read on light and dark cards.
void drawIndicator(QStyle::PrimitiveElement element, const QStyleOptionButton &button, QPainter *painter)
{
    const bool enabled = button.state & QStyle::State_Enabled;
    // The partly checked state counts as on: a check box then draws a dash, and a radio button
    // draws its dot.
    const bool on = button.state & (QStyle::State_On | QStyle::State_NoChange);
    const bool down = button.state & QStyle::State_Sunken;
    const bool dark = Theme::scheme() == Theme::Scheme::Dark;
    // A square on the smaller side minus one, centred. For example, a 16×18 rect gives side 15,
    // placed at x+0.5 and y+1.5.
    const qreal side = std::min(button.rect.width(), button.rect.height()) - 1;
    const QRectF box(QPointF(button.rect.x() + (button.rect.width() - side) / 2.0,
                             button.rect.y() + (button.rect.height() - side) / 2.0),
                     QSizeF(side, side));
    const bool round = element == QStyle::PE_IndicatorRadioButton;
    QPainterPath shape;
    if (round)
        shape.addEllipse(box);
    else
        shape.addRoundedRect(box, 3.5, 3.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        QColor fill = enabled ? Theme::color(Theme::Color::Accent) : Theme::color(Theme::Color::Tertiary);
        painter->fillPath(shape, down ? fill.darker(125) : fill);
        painter->setPen(QPen(Theme::color(Theme::Color::White), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = box.center();
        // Mark coordinates are given for a 14-pixel box and scaled by u; side 15 gives u ≈ 1.07.
        const qreal u = side / 14.0;
        if (round) {
            painter->setBrush(Theme::color(Theme::Color::White));
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(c, 2.6 * u, 2.6 * u);
        } else if (button.state & QStyle::State_NoChange) {
            painter->drawLine(c + QPointF(-3.5 * u, 0), c + QPointF(3.5 * u, 0));
        } else {
            painter->drawPolyline(QPolygonF{c + QPointF(-3.6 * u, 0.2 * u), c + QPointF(-1.2 * u, 2.7 * u),
                                            c + QPointF(3.6 * u, -2.9 * u)});
        }
    } else {
        QColor face = dark ? Theme::color(Theme::Color::Gray, 0.3) : Theme::color(Theme::Color::ContentBackground);
        painter->fillPath(shape, down ? (dark ? face.lighter(140) : face.darker(110)) : face);
        painter->setPen(QPen(Theme::color(Theme::Color::Tertiary, enabled ? (dark ? 0.8 : 1.0) : 0.5), 1));
        painter->drawPath(shape);
    }
    painter->restore();
}

} // namespace

// QProxyStyle takes ownership of the Fusion style it is given.
ThemeStyle::ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Deletes the shared ring frame if it still exists; the guarded pointer is null if it has already
// gone.
ThemeStyle::~ThemeStyle()
{
    delete m_ring.data();
}

void ThemeStyle::setFocusRingRadius(QWidget *widget, qreal radius)
{
    widget->setProperty(radiusProperty, radius);
}

void ThemeStyle::setFocusRingHidden(QWidget *widget)
{
    widget->setProperty(hiddenProperty, true);
}

QWidget *ThemeStyle::focusRingTarget() const
{
    return m_ring ? m_ring->widget() : nullptr;
}

// The application-wide filter sees focus and hover events for every widget; unpolish removes it
// before the base unpolish.
void ThemeStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    application->installEventFilter(this);
}

void ThemeStyle::unpolish(QApplication *application)
{
    application->removeEventFilter(this);
    QProxyStyle::unpolish(application);
}

bool ThemeStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // A dialog being shown tells its first control "Tab" before that control has focus;
        // that is no keyboard move.
        focusMoved(widget, widget->hasFocus() ? static_cast<QFocusEvent *>(event)->reason() : Qt::OtherFocusReason);
    }
    else if (event->type() == QEvent::FocusOut && m_ring && watched == m_ring->widget())
        m_ring->setWidget(nullptr);
    else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // Hover is tracked only for scroll areas, whose bars it affects.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched))
            hoverChanged(area, event->type() == QEvent::Enter);
    }
    // Events are never consumed here.
    return QProxyStyle::eventFilter(watched, event);
}

void ThemeStyle::hoverChanged(QAbstractScrollArea *area, bool entered)
{
    // Removes null entries, then this area, so each area appears at most once and only while the
    // pointer is over it.
    m_hovered.removeAll(nullptr);
    m_hovered.removeAll(area);
    if (entered)
        m_hovered.append(area);
    const std::pair<QScrollBar *, Qt::ScrollBarPolicy> bars[] = {
        {area->verticalScrollBar(), area->verticalScrollBarPolicy()},
        {area->horizontalScrollBar(), area->horizontalScrollBarPolicy()}};
    for (const auto &[bar, policy] : bars) {
        // A faded bar is hidden; one with somewhere to go comes back. The base style hides it
        // again once it has faded.
        if (entered && policy != Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum())
            bar->show();
        // Repaints in both cases, so the bar switches between forced-shown and fading drawing.
        bar->update();
    }
}

bool ThemeStyle::isHovered(const QWidget *scrollBar) const
{
    // Only the nearest scroll area above the bar decides.
    for (const QWidget *w = scrollBar; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            return m_hovered.contains(area);
    }
    return false;
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    // The base style shows a transient bar fully while its option is "on" and fades it after.
    if (control == CC_ScrollBar && widget && isHovered(widget)) {
        // Draws a copy with State_On set, leaving the caller's option unchanged.
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            QStyleOptionSlider shown = *bar;
            shown.state |= State_On;
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ThemeStyle::focusMoved(QWidget *widget, Qt::FocusReason reason)
{
    // Back in an active window the ring returns where the keyboard had left it.
    if (reason == Qt::ActiveWindowFocusReason && widget == m_lastRinged)
        reason = Qt::TabFocusReason;
    if (!wantsRing(widget, reason)) {
        if (m_ring)
            m_ring->setWidget(nullptr);
        return;
    }
    // Remembered so that focus returning with the window can restore the ring here.
    m_lastRinged = widget;
    // Created once, then moved between widgets with setWidget.
    if (!m_ring)
        m_ring = new QFocusFrame(widget);
    m_ring->setWidget(widget);
    m_ring->update();
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    switch (hint) {
    // Makes scroll bars transient and draws the focus frame above the widget it surrounds.
    case SH_ScrollBar_Transient:
    case SH_FocusFrame_AboveWidget:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        // The frame extends ringWidth past the widget on each side, which is where the ring is
        // drawn.
        return ringWidth;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                   const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_PushButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // Non-flat buttons are at least their contents plus padding on both sides and the rise.
        // For example, a 40×16 label gives at least 68×26.
        if (button && !(button->features & QStyleOptionButton::Flat))
            size = size.expandedTo(contents + QSize(2 * buttonPadding, buttonRise));
    }
    return size;
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
    case PE_FrameDefaultButton:
        // The ring around the control shows focus; the fill shows the default button.
        return;
    case PE_PanelButtonCommand:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // A flat button draws a face only while pressed or checked.
            if (!(button->features & QStyleOptionButton::Flat) || (button->state & (State_Sunken | State_On)))
                fillButton(*button, painter);
            return;
        }
        break;
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            drawIndicator(element, *button, painter);
            return;
        }
        break;
    case PE_PanelLineEdit:
    case PE_FrameLineEdit:
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            // Drawn without HasFocus so the base style adds no focus highlight of its own.
            QStyleOptionFrame plain = *frame;
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &plain, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == CE_FocusFrame) {
        const auto *frame = qobject_cast<const QFocusFrame *>(widget);
        // The pen is centred half its width inside the frame's rect, and the radius grows by the
        // same half. For example, a button's 5 becomes 6.5, which keeps the ring concentric with
        // the button's corners.
        const qreal radius = frame && frame->widget() ? ringRadius(frame->widget()) : 4;
        const qreal half = ringWidth / 2.0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Theme::color(Theme::Color::Accent, ringOpacity), ringWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(half, half, -half, -half), radius + half, radius + half);
        painter->restore();
        return;
    }
    if (element == CE_PushButtonLabel) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // An enabled default button's label is drawn in white to read on the accent fill from
        // fillButton.
        if (button && (button->features & QStyleOptionButton::DefaultButton) && (button->state & State_Enabled)) {
            QStyleOptionButton onAccent = *button;
            onAccent.palette.setColor(QPalette::ButtonText, Theme::color(Theme::Color::White));
            QProxyStyle::drawControl(element, &onAccent, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
