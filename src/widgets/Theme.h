#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// One place for the look of the program: the Fusion style with our own light and dark palettes,
// the named colours and the text styles. Views take every custom colour and font from here, so a
// switch between light and dark reaches all of them.
namespace Theme {

enum class Scheme { Light, Dark };

enum class Color {
    // The standard named colours, each with a light and a dark shade.
    Red, Orange, Yellow, Green, Mint, Teal, Cyan, Blue, Indigo, Purple, Pink, Brown, Gray,
    Accent,
    // Text and symbol levels.
    Primary, Secondary, Tertiary, Quaternary,
    // Surfaces.
    QuaternaryFill, WindowBackground, ContentBackground, Separator,
    White,
};

enum class TextStyle {
    LargeTitle, Title, Title2, Title3, Headline, Subheadline, Body, Callout, Footnote, Caption, Caption2,
};

// Sets the style (Fusion with a Mac's manners, see ThemeStyle) and the scheme's palette on the
// running application, recolours every widget that took a colour through setTextColor or
// setPaletteColor and calls back whatever asked through whenChanged.
void apply(Scheme scheme);
Scheme scheme();
// The scheme the platform's own palette suggests, read past the palette apply() sets.
Scheme systemScheme();
// Applies the system's scheme now and again each time the platform says its appearance changed.
// The probe reads the system's scheme (systemScheme unless given).
void followSystem(std::function<Scheme()> probe = {});
// Calls back after every apply() while the context lives: for views that keep a colour in a
// cached picture or a palette the widget does not own.
void whenChanged(QObject *context, std::function<void()> callback);

QPalette palette(Scheme scheme);

QColor color(Color c, Scheme scheme);
QColor color(Color c);
// The colour at the given opacity (multiplied with its own).
QColor color(Color c, qreal opacity);

QFont font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// The size of a text style in device-independent pixels (the platform's points on a Mac).
int pixelSize(TextStyle style);

void setTextStyle(QWidget *widget, TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// Paints the widget's text (and the symbols that follow it) in the colour; kept across scheme changes.
void setTextColor(QWidget *widget, Color c);
// Gives one palette role of the widget a named colour (a bar's fill, a button's red text); kept
// across scheme changes.
void setPaletteColor(QWidget *widget, QPalette::ColorRole role, Color c, qreal opacity = 1.0);

// The system's Reduce Motion setting; animations are skipped while it is on.
bool reduceMotion();
void setReduceMotion(bool on);

} // namespace Theme
