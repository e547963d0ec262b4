// The style's Mac manners, checked on rendered pixels: overlay scroll bars, the accent-filled
// default button and the focus ring around every control that takes focus.
#include "widgets/Card.h"
#include "widgets/CheckRow.h"
#include "widgets/LinkButton.h"
#include "widgets/SegmentedControl.h"
#include "widgets/StatTile.h"
#include "widgets/Theme.h"
#include "widgets/ThemeStyle.h"

#include "fixtures/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Every ThemeStyleTest case runs once for each of these schemes, through the instantiation at the
// end of the file.
constexpr Theme::Scheme schemes[] = {Theme::Scheme::Light, Theme::Scheme::Dark};

// A pixel of the accent colour, plain or laid translucent over a grey surface: its hue is the
// accent's and it is clearly coloured.
bool isAccent(const QColor &pixel)
{
    const QColor accent = Theme::color(Theme::Color::Accent);
    // Saturation above 60 (of 255) rules out greys, whose hue carries no meaning; a hue within 12
    // degrees allows for the accent blended over a grey surface.
    return pixel.hsvSaturation() > 60 && qAbs(pixel.hsvHue() - accent.hsvHue()) < 12;
}

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    // Only red, green and blue are compared, alpha is ignored, and the tolerance is inclusive, so
    // a difference of exactly 6 still matches.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The control the ring is drawn around; null without one (or without the style).
QWidget *ringTarget()
{
    // qobject_cast gives null when the application style is not a ThemeStyle, so callers read a
    // null target instead of dereferencing a wrong type.
    const auto *style = qobject_cast<ThemeStyle *>(QApplication::style());
    return style ? style->focusRingTarget() : nullptr;
}

void showActive(QWidget &window)
{
    window.show();
    // Activation is requested both application-wide and on the window, then the wait confirms it
    // before the caller starts probing focus rings.
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
}

// A sheet's two buttons: "Cancel" and the default action.
std::pair<QPushButton *, QPushButton *> cancelAndDefault(QDialog &sheet)
{
    // The layout is parented to the sheet and adding the buttons reparents them, so the sheet owns
    // and deletes both.
    auto *layout = new QHBoxLayout(&sheet);
    auto *cancel = new QPushButton(u"Cancel"_s);
    auto *main = new QPushButton(u"Clear"_s);
    // The default button is the one the style fills with the accent and the one whose ring the
    // sheet test watches.
    main->setDefault(true);
    layout->addWidget(cancel);
    layout->addWidget(main);
    return {cancel, main};
}

class ThemeStyleTest : public testing::TestWithParam<Theme::Scheme>
{
protected:
    // The scheme is applied before any widget is built; TearDown returns to Light so later suites
    // start from the same look.
    void SetUp() override { Theme::apply(GetParam()); }
    void TearDown() override { Theme::apply(Theme::Scheme::Light); }
};

} // namespace

TEST_P(ThemeStyleTest, ScrollBarsFloatOverTheContentWithoutArrows)
{
    struct Case
    {
        const char *what;
        int contentHeight;
        bool barShown;
    };
    // Two heights against a 200-pixel-high area: 150 fits and must hide the bar, 900 overflows and
    // must show it.
    for (const Case &c : {Case{"fits", 150, false}, Case{"overflows", 900, true}}) {
        SCOPED_TRACE(c.what);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        content->setMinimumHeight(c.contentHeight);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
        // Processing events lets the area lay out and settle the bar's visibility before anything
        // is measured.
        QCoreApplication::processEvents();

        // The bar takes no width from the page, whether it shows or not.
        EXPECT_EQ(area.viewport()->width(), area.width());
        // setWidgetResizable stretches the content to the viewport, so equal widths show the bar
        // lies over the page rather than beside it.
        EXPECT_EQ(content->width(), area.width());
        EXPECT_EQ(area.verticalScrollBar()->isVisibleTo(&area), c.barShown);
        if (!c.barShown)
            continue;

        // No arrow buttons: the thumb runs the whole length of the bar.
        QScrollBar *bar = area.verticalScrollBar();
        // The option is filled by hand as the style would receive it for painting, with the slider
        // at its minimum so the thumb sits at the top.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->minimum();
        option.sliderValue = bar->minimum();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.subControls = QStyle::SC_All;
        const QStyle *style = bar->style();
        // Empty sub-line and add-line rectangles mean the style gives the arrow buttons no room.
        EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
        EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
        // With the position at the minimum, a thumb starting at y 0 shows nothing is laid out
        // above it.
        EXPECT_EQ(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).top(), 0);
    }
}

TEST_P(ThemeStyleTest, ScrollBarsShowWhileScrollingOrWhileThePointerIsOverThePage)
{
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    content->setMinimumHeight(900);
    area.setWidget(content);
    area.resize(300, 200);
    // Away from the pointer, which rests at the screen's corner.
    area.move(300, 300);
    area.show();
    // Pixels of the bar's strip that differ from the page beside it.
    const auto barShown = [&] {
        // Pending fade steps and repaints are delivered before the grab, so the picture reflects
        // the current state.
        QCoreApplication::processEvents();
        const QImage image = area.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            // Scans the rightmost 12 columns and compares each pixel with column 20 of the same
            // row, which lies on the page; any difference means part of the bar is painted.
            for (int x = image.width() - 12; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != image.pixelColor(20, y))
                    return true;
            }
        }
        return false;
    };
    // Returns waitFor's result, so a bar that never fades makes the ASSERTs below fail.
    const auto fadesAway = [&] { return waitFor([&] { return !barShown(); }); };

    // The bar must start hidden, so the shown results that follow come from the scroll and the
    // hover alone.
    ASSERT_TRUE(fadesAway());
    // Changing the value counts as scrolling and must reveal the bar at once.
    area.verticalScrollBar()->setValue(40);
    EXPECT_TRUE(barShown());
    ASSERT_TRUE(fadesAway());

    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent straight to the area because the real pointer rests away from it.
    QCoreApplication::sendEvent(&area, &enter);
    EXPECT_TRUE(barShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&area, &leave);
    EXPECT_TRUE(fadesAway());
}

TEST_P(ThemeStyleTest, TheDefaultButtonIsFilledWithTheAccentColour)
{
    QDialog window;
    const auto [plain, main] = cancelAndDefault(window);
    window.show();
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    // Just inside the leading edge, clear of the label.
    const auto face = [&](QPushButton *button) {
        // Six pixels in from the left edge at half height lands on the button's fill, clear of the
        // centred label.
        const QPoint at = button->geometry().topLeft() + QPoint(6, button->height() / 2);
        // Geometry is in logical pixels and the grab in device pixels, so the point is scaled: at
        // ratio 2, (30, 20) reads pixel (60, 40).
        return image.pixelColor(at * window.devicePixelRatio());
    };
    EXPECT_TRUE(near(face(main), Theme::color(Theme::Color::Accent))) << face(main).name().toStdString();
    // The plain button only has to be not accent, which leaves its face colour free to differ
    // between schemes.
    EXPECT_FALSE(isAccent(face(plain))) << face(plain).name().toStdString();

    // Its label is white on the fill: some label pixel is white.
    bool white = false;
    // Insets of 10 across and 4 down keep the search inside the face, away from its rounded edge.
    const QRect label = main->geometry().adjusted(10, 4, -10, -4);
    // Both loops stop at the first near-white pixel, with a looser tolerance of 10.
    for (int y = label.top(); y < label.bottom() && !white; ++y) {
        for (int x = label.left(); x < label.right() && !white; ++x)
            white = near(image.pixelColor(QPoint(x, y) * window.devicePixelRatio()), Qt::white, 10);
    }
    EXPECT_TRUE(white);
}

// Each control that takes focus, and whether a click (not the keyboard) leaves a ring on it.
struct Control
{
    const char *what;
    std::function<QWidget *()> make;
    // Only the text field keeps its ring after a mouse focus change; every other control drops it.
    bool ringOnClick;
};

// Each factory returns an unparented widget; adding it to the window's layout hands ownership to
// that loop iteration's window.
const Control controls[] = {
    {"push button", [] { return new QPushButton(u"Open"_s); }, false},
    {"check box", [] { return new QCheckBox(u"Keep"_s); }, false},
    {"segmented control", [] { return new SegmentedControl({u"Day"_s, u"Week"_s}); }, false},
    {"link", [] { return new LinkButton(u"Privacy Policy"_s, QUrl(u"https://example.com"_s)); }, false},
    {"clickable card",
     [] {
         auto *card = new Card;
         card->setClickable(true);
         card->setFixedSize(120, 60);
         return card;
     },
     false},
    {"text field", [] { return new QLineEdit(u"word"_s); }, true},
    {"list",
     [] {
         auto *list = new QListWidget;
         list->addItems({u"one"_s, u"two"_s});
         list->setFixedSize(120, 80);
         return list;
     },
     false},
};

TEST_P(ThemeStyleTest, AFocusedControlDrawsAnAccentRingAroundItself)
{
    for (const Control &control : controls) {
        SCOPED_TRACE(control.what);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The 20-pixel margins leave room outside the widget for the probes, so they read the ring
        // rather than the window's edge.
        layout->setContentsMargins(20, 20, 20, 20);
        // A field placed first gives focus somewhere to move away from, so the mouse case below is
        // a real change of focus.
        auto *before = new QLineEdit;
        layout->addWidget(before);
        layout->addSpacing(10);
        QWidget *widget = control.make();
        layout->addWidget(widget, 0, Qt::AlignLeft);
        showActive(window);

        const auto ringPixels = [&] {
            QCoreApplication::processEvents();
            const QImage image = window.grab().toImage();
            const QRect box = widget->geometry();
            // One pixel out from the middle of each side.
            const QPoint probes[] = {{box.left() - 2, box.center().y()}, {box.right() + 2, box.center().y()},
                                     {box.center().x(), box.top() - 2}, {box.center().x(), box.bottom() + 2}};
            int accent = 0;
            for (QPoint p : probes)
                accent += isAccent(image.pixelColor(p * window.devicePixelRatio())) ? 1 : 0;
            return accent;
        };

        // Before any focus is given, none of the four probes may show the accent.
        EXPECT_EQ(ringPixels(), 0);
        widget->setFocus(Qt::TabFocusReason);
        // All four probes must see the accent once focus arrives by Tab, and the style must name
        // this widget as its target.
        EXPECT_EQ(ringPixels(), 4);
        EXPECT_EQ(ringTarget(), widget);

        // Moving focus away and back with MouseFocusReason models a click; the expected probe
        // count then depends on ringOnClick.
        before->setFocus(Qt::MouseFocusReason);
        widget->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(ringPixels(), control.ringOnClick ? 4 : 0);
    }
}

TEST_P(ThemeStyleTest, ASheetOpensWithoutARingOnItsDefaultButton)
{
    QDialog sheet;
    // Only the default button is kept; the cancel button lives on as a child of the sheet.
    QPushButton *clear = cancelAndDefault(sheet).second;
    // The sheet hands its main button the first focus, as the review sheet does.
    clear->setFocus();
    sheet.show();
    QCoreApplication::processEvents();
    // The target must stay null both before and after the sheet becomes active, since focus came
    // from setFocus with its default reason, not from the keyboard.
    EXPECT_EQ(ringTarget(), nullptr);
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &sheet; }));
    EXPECT_EQ(ringTarget(), nullptr);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // A Tab sent to the focused widget moves focus by keyboard, after which some control must wear
    // the ring.
    QCoreApplication::sendEvent(QApplication::focusWidget(), &tab);
    EXPECT_NE(ringTarget(), nullptr);
}

TEST_P(ThemeStyleTest, TabFromTheFirstControlReachesEveryKitControl)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *row = new CheckRow(u"Keep my bookmarks"_s, u"They stay where they are."_s);
    auto *segments = new SegmentedControl({u"Day"_s, u"Week"_s});
    auto *link = new LinkButton(u"Terms of Sale"_s, QUrl(u"https://example.com"_s));
    auto *tile = new StatTile(u"12"_s, u"places"_s, u"scope"_s);
    tile->setClickable(true);
    auto *button = new QPushButton(u"Done"_s);
    // An initializer_list of QWidget pointers lets the different widget types share one loop.
    for (QWidget *w : std::initializer_list<QWidget *>{first, row, segments, link, tile, button})
        layout->addWidget(w);
    showActive(window);
    first->setFocus(Qt::TabFocusReason);

    QList<QWidget *> reached;
    // Eight presses are more than the five kit controls after the first field, and the loop ends
    // early if no widget holds focus.
    for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &tab);
        reached.append(QApplication::focusWidget());
    }
    // For the check row, focus is expected on its box, not on the row itself.
    for (QWidget *w : std::initializer_list<QWidget *>{row->box(), segments, link, tile, button})
        EXPECT_TRUE(reached.contains(w)) << w->metaObject()->className();
    // Each one reached by the keyboard wears the ring.
    for (QWidget *w : std::initializer_list<QWidget *>{row->box(), segments, link, tile}) {
        // Focus given directly with TabFocusReason must make each control the style's ring target.
        w->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ringTarget(), w) << w->metaObject()->className();
    }
}

std::string schemeName(const testing::TestParamInfo<Theme::Scheme> &scheme)
{
    // Names the instances Light and Dark in test output instead of numeric indices.
    return scheme.param == Theme::Scheme::Light ? "Light" : "Dark";
}

INSTANTIATE_TEST_SUITE_P(Schemes, ThemeStyleTest, testing::ValuesIn(schemes), schemeName);
