#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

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

// Sets the Fusion style and the scheme's palette on the running application and recolours every
// widget that took a colour through setTextColor.
void apply(Scheme scheme);
Scheme scheme();
// The scheme the platform's own palette suggests.
Scheme systemScheme();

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

// The system's Reduce Motion setting; animations are skipped while it is on.
bool reduceMotion();
void setReduceMotion(bool on);

} // namespace Theme
