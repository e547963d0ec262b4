/*
 * Turns a light or dark scheme into the program's colours, palette and fonts, and keeps every view
 * in step when the scheme changes. color() looks each named colour up in a table that holds a
 * light and a dark shade, choosing by the current scheme, and palette() builds a full QPalette
 * from those shades. apply() stores the scheme, installs ThemeStyle, sets the application font and
 * palette, and sends a palette change to every existing widget. It then reapplies the colours that
 * setTextColor and setPaletteColor stored on widgets as dynamic properties, and calls the live
 * whenChanged listeners. followSystem installs a SystemWatch event filter that reapplies the
 * scheme when its probe reports a different one.
 */
#include "widgets/Theme.h"

#include "widgets/ThemeStyle.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

namespace Theme {

namespace {

// One row of the colour table: a named colour and the RGBA value it takes in each scheme.
struct Shades
{
    Color color;
    QRgb light;
    QRgb dark;
};

// The platform's standard colours; levels and fills are translucent so they sit on any surface.
constexpr std::array shades{
    Shades{Color::Red, qRgb(0xFF, 0x3B, 0x30), qRgb(0xFF, 0x45, 0x3A)},
    Shades{Color::Orange, qRgb(0xFF, 0x95, 0x00), qRgb(0xFF, 0x9F, 0x0A)},
    Shades{Color::Yellow, qRgb(0xFF, 0xCC, 0x00), qRgb(0xFF, 0xD6, 0x0A)},
    Shades{Color::Green, qRgb(0x28, 0xCD, 0x41), qRgb(0x32, 0xD7, 0x4B)},
    Shades{Color::Mint, qRgb(0x00, 0xC7, 0xBE), qRgb(0x63, 0xE6, 0xE2)},
    Shades{Color::Teal, qRgb(0x30, 0xB0, 0xC7), qRgb(0x40, 0xC8, 0xE0)},
    Shades{Color::Cyan, qRgb(0x32, 0xAD, 0xE6), qRgb(0x64, 0xD2, 0xFF)},
    Shades{Color::Blue, qRgb(0x00, 0x7A, 0xFF), qRgb(0x0A, 0x84, 0xFF)},
    Shades{Color::Indigo, qRgb(0x58, 0x56, 0xD6), qRgb(0x5E, 0x5C, 0xE6)},
    Shades{Color::Purple, qRgb(0xAF, 0x52, 0xDE), qRgb(0xBF, 0x5A, 0xF2)},
    Shades{Color::Pink, qRgb(0xFF, 0x2D, 0x55), qRgb(0xFF, 0x37, 0x5F)},
    Shades{Color::Brown, qRgb(0xA2, 0x84, 0x5E), qRgb(0xAC, 0x8E, 0x68)},
    Shades{Color::Gray, qRgb(0x8E, 0x8E, 0x93), qRgb(0x98, 0x98, 0x9D)},
    Shades{Color::Accent, qRgb(0x00, 0x7A, 0xFF), qRgb(0x0A, 0x84, 0xFF)},
    Shades{Color::Primary, qRgba(0x00, 0x00, 0x00, 0xD9), qRgba(0xFF, 0xFF, 0xFF, 0xD9)},
    Shades{Color::Secondary, qRgba(0x00, 0x00, 0x00, 0x80), qRgba(0xFF, 0xFF, 0xFF, 0x8C)},
    Shades{Color::Tertiary, qRgba(0x00, 0x00, 0x00, 0x42), qRgba(0xFF, 0xFF, 0xFF, 0x40)},
    Shades{Color::Quaternary, qRgba(0x00, 0x00, 0x00, 0x1A), qRgba(0xFF, 0xFF, 0xFF, 0x1A)},
    Shades{Color::QuaternaryFill, qRgba(0x00, 0x00, 0x00, 0x14), qRgba(0xFF, 0xFF, 0xFF, 0x1A)},
    Shades{Color::WindowBackground, qRgb(0xEC, 0xEC, 0xEC), qRgb(0x32, 0x32, 0x32)},
    Shades{Color::ContentBackground, qRgb(0xFF, 0xFF, 0xFF), qRgb(0x1E, 0x1E, 0x1E)},
    Shades{Color::Separator, qRgba(0x00, 0x00, 0x00, 0x1A), qRgba(0xFF, 0xFF, 0xFF, 0x1A)},
    Shades{Color::White, qRgb(0xFF, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF)},
};

// A text style's size in pixels and its default weight; font() uses that weight unless the caller
// passes one.
struct StyleRow
{
    TextStyle style;
    int pixels;
    QFont::Weight weight;
};

// Searched linearly by styleRow(), so the order matters only for the fallback index there.
constexpr std::array textStyles{
    StyleRow{TextStyle::LargeTitle, 26, QFont::Normal},
    StyleRow{TextStyle::Title, 22, QFont::Normal},
    StyleRow{TextStyle::Title2, 17, QFont::Normal},
    StyleRow{TextStyle::Title3, 15, QFont::Normal},
    StyleRow{TextStyle::Headline, 13, QFont::Bold},
    StyleRow{TextStyle::Subheadline, 11, QFont::Normal},
    StyleRow{TextStyle::Body, 13, QFont::Normal},
    StyleRow{TextStyle::Callout, 12, QFont::Normal},
    StyleRow{TextStyle::Footnote, 10, QFont::Normal},
    StyleRow{TextStyle::Caption, 10, QFont::Normal},
    StyleRow{TextStyle::Caption2, 10, QFont::Medium},
};

// Names of the dynamic properties that keep a widget's chosen colours, so apply() can recolour it
// after a scheme change. The first holds a Color as an int; the second holds a QVariantMap keyed
// by role number.
constexpr const char *colorProperty = "vellumarkTextColor";
constexpr const char *rolesProperty = "vellumarkPaletteColors";

// The scheme that color(Color) reads; only apply() changes it, and it starts as Light so colours
// resolve before any apply().
Scheme current = Scheme::Light;
bool reducedMotion = false;

// The QPointer turns null once the context is destroyed, which lets apply() drop the entry without
// calling it.
struct Listener
{
    QPointer<QObject> context;
    std::function<void()> callback;
};
std::vector<Listener> listeners;

// An unlisted style falls back to textStyles[6], the Body row.
const StyleRow &styleRow(TextStyle style)
{
    for (const StyleRow &row : textStyles) {
        if (row.style == style)
            return row;
    }
    return textStyles[6];
}

// A translucent level flattened onto a surface, for palette roles that must be opaque.
QColor over(const QColor &top, const QColor &below)
{
    // Source-over blending onto an opaque colour, so the result is always opaque. For example,
    // black at alpha 0.5 over white gives 0.5 in each channel.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// Only the Active and Inactive groups are set, so disabled text keeps the tertiary colour that
// palette() gives the Disabled group.
void applyTextColor(QWidget *widget, Color c)
{
    QPalette pal = widget->palette();
    const QColor value = color(c);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setColor(QPalette::Active, role, value);
        pal.setColor(QPalette::Inactive, role, value);
    }
    widget->setPalette(pal);
}

// Each role a widget coloured by name, stored as role -> [colour, opacity].
void applyPaletteColors(QWidget *widget, const QVariantMap &roles)
{
    QPalette pal = widget->palette();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        // Each value is [Color as int, opacity], as setPaletteColor stores it; the key is the role
        // number as a decimal string.
        const QVariantList stop = it.value().toList();
        const QColor value = color(static_cast<Color>(stop.value(0).toInt()), stop.value(1).toReal());
        const auto role = static_cast<QPalette::ColorRole>(it.key().toInt());
        pal.setColor(QPalette::Active, role, value);
        pal.setColor(QPalette::Inactive, role, value);
    }
    widget->setPalette(pal);
}

// Dark when the window background is darker than its text; a light palette with black text gives
// Light.
Scheme schemeOf(const QPalette &pal)
{
    return pal.color(QPalette::Window).lightness() < pal.color(QPalette::WindowText).lightness() ? Scheme::Dark
                                                                                                 : Scheme::Light;
}

// Watches for the platform's word that the system appearance changed. Every window hears it at
// once, so the check waits for the loop and runs once.
class SystemWatch : public QObject
{
public:
    // Parented to qApp so it is destroyed with the application.
    explicit SystemWatch(std::function<Scheme()> probe) : QObject(qApp), m_probe(std::move(probe)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Many ThemeChange events can arrive before the loop runs; m_pending lets only the first
        // of them schedule a probe. A scheme that has not changed causes no apply().
        if (event->type() == QEvent::ThemeChange && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                const Scheme now = m_probe();
                if (now != current)
                    apply(now);
            });
        }
        // Passes the event on; it is never consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<Scheme()> m_probe;
    bool m_pending = false;
};

// A guarded pointer, so followSystem can delete a previous watcher, or nothing when it is already
// gone.
QPointer<SystemWatch> systemWatch;

} // namespace

// A value outside the table, such as a bad int cast from a stored property, gives an invalid
// QColor.
QColor color(Color c, Scheme scheme)
{
    for (const Shades &s : shades) {
        if (s.color == c)
            return QColor::fromRgba(scheme == Scheme::Dark ? s.dark : s.light);
    }
    return {};
}

QColor color(Color c)
{
    return color(c, current);
}

// Multiplies the table's own alpha. For example, Tertiary's light alpha 0x42 (about 0.26) at
// opacity 0.5 becomes about 0.13.
QColor color(Color c, qreal opacity)
{
    QColor value = color(c);
    value.setAlphaF(float(value.alphaF() * opacity));
    return value;
}

// Palette roles need opaque colours, so text is flattened onto the content background, and the
// secondary and tertiary levels onto the window background.
QPalette palette(Scheme scheme)
{
    const auto named = [scheme](Color c) { return color(c, scheme); };
    const bool dark = scheme == Scheme::Dark;
    const QColor window = named(Color::WindowBackground);
    const QColor base = named(Color::ContentBackground);
    const QColor text = over(named(Color::Primary), base);
    const QColor secondary = over(named(Color::Secondary), window);
    const QColor tertiary = over(named(Color::Tertiary), window);
    const QColor button = dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xFF, 0xFF, 0xFF);

    // Each setColor without a group sets every group, including Disabled.
    QPalette pal;
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::AlternateBase, dark ? QColor(0x26, 0x26, 0x28) : QColor(0xF4, 0xF4, 0xF5));
    pal.setColor(QPalette::ToolTipBase, dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xFA, 0xFA, 0xFA));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, tertiary);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, button);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::BrightText, named(Color::Red));
    pal.setColor(QPalette::Light, dark ? button.lighter(130) : QColor(0xFF, 0xFF, 0xFF));
    pal.setColor(QPalette::Midlight, dark ? button.lighter(115) : QColor(0xE4, 0xE4, 0xE4));
    pal.setColor(QPalette::Mid, dark ? QColor(0x5A, 0x5A, 0x5C) : QColor(0xB8, 0xB8, 0xB8));
    pal.setColor(QPalette::Dark, dark ? QColor(0x1A, 0x1A, 0x1A) : QColor(0x9A, 0x9A, 0x9A));
    pal.setColor(QPalette::Shadow, dark ? QColor(0x00, 0x00, 0x00) : QColor(0x6E, 0x6E, 0x6E));
    pal.setColor(QPalette::Highlight, named(Color::Accent));
    pal.setColor(QPalette::HighlightedText, named(Color::White));
    pal.setColor(QPalette::Link, named(Color::Accent));
    pal.setColor(QPalette::LinkVisited, named(Color::Purple));
    // This must come after the setColor calls above; those calls set the Disabled group too and
    // would overwrite it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, tertiary);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, secondary);
    return pal;
}

void apply(Scheme scheme)
{
    // Set before the check below, so color() follows the scheme even when no QApplication runs and
    // the rest is skipped.
    current = scheme;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // The style is installed only once; later calls keep the existing ThemeStyle.
    if (!qobject_cast<ThemeStyle *>(QApplication::style()))
        QApplication::setStyle(new ThemeStyle);
    QFont base = QApplication::font();
    base.setPixelSize(pixelSize(TextStyle::Body));
    QApplication::setFont(base);
    QApplication::setPalette(palette(scheme));
    // Qt tells widgets of a new application palette only once its event loop runs; say it here so
    // views built before the loop (and views rendered off screen) change too.
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(widget, &changed);
        // The stored choices are reapplied after the new palette is in place; applyTextColor reads
        // color(), which now follows the new scheme.
        const QVariant stored = widget->property(colorProperty);
        if (stored.isValid())
            applyTextColor(widget, static_cast<Color>(stored.toInt()));
        const QVariant roles = widget->property(rolesProperty);
        if (roles.isValid())
            applyPaletteColors(widget, roles.toMap());
        widget->update();
    }
    // Drops listeners whose context has been destroyed.
    std::erase_if(listeners, [](const Listener &l) { return l.context.isNull(); });
    // A callback may ask for more; it is heard from the next change on.
    const std::vector<Listener> now = listeners;
    for (const Listener &l : now) {
        // Checked again because an earlier callback may have destroyed this context.
        if (l.context)
            l.callback();
    }
}

void whenChanged(QObject *context, std::function<void()> callback)
{
    // Entries are never merged, so registering twice means two calls. A null context is dropped at
    // the next apply() without being called.
    listeners.push_back({context, std::move(callback)});
}

void followSystem(std::function<Scheme()> probe)
{
    if (!probe)
        probe = systemScheme;
    apply(probe());
    delete systemWatch.data();
    systemWatch = new SystemWatch(std::move(probe));
    qApp->installEventFilter(systemWatch);
}

Scheme scheme()
{
    return current;
}

// Unless the application has set its own palette, QGuiApplication::palette() is still the
// platform's and is read directly.
Scheme systemScheme()
{
    if (!QCoreApplication::testAttribute(Qt::AA_SetPalette))
        return schemeOf(QGuiApplication::palette());
    // Ours hides the platform's palette; a palette that sets no role resolves to it. Ours is back
    // before control returns to the event loop, so nothing paints in the platform's colours.
    const QPalette ours = QGuiApplication::palette();
    QGuiApplication::setPalette(QPalette());
    const Scheme platform = schemeOf(QGuiApplication::palette());
    QGuiApplication::setPalette(ours);
    return platform;
}

int pixelSize(TextStyle style)
{
    return styleRow(style).pixels;
}

// Starts from the application font, which carries the family, and overrides the size and weight.
// For example, Headline is bold unless a weight is given.
QFont font(TextStyle style, std::optional<QFont::Weight> weight)
{
    const StyleRow &row = styleRow(style);
    QFont f = QGuiApplication::font();
    f.setPixelSize(row.pixels);
    f.setWeight(weight.value_or(row.weight));
    return f;
}

void setTextStyle(QWidget *widget, TextStyle style, std::optional<QFont::Weight> weight)
{
    widget->setFont(font(style, weight));
}

void setTextColor(QWidget *widget, Color c)
{
    // The property is stored before painting, so every later apply() repaints the widget in the
    // new scheme's shade.
    widget->setProperty(colorProperty, static_cast<int>(c));
    applyTextColor(widget, c);
}

void setPaletteColor(QWidget *widget, QPalette::ColorRole role, Color c, qreal opacity)
{
    // Merges into the roles already stored: roles accumulate, and setting the same role again
    // replaces its entry.
    QVariantMap roles = widget->property(rolesProperty).toMap();
    roles.insert(QString::number(role), QVariantList{static_cast<int>(c), opacity});
    widget->setProperty(rolesProperty, roles);
    applyPaletteColors(widget, roles);
}

bool reduceMotion()
{
    return reducedMotion;
}

void setReduceMotion(bool on)
{
    reducedMotion = on;
}

} // namespace Theme
