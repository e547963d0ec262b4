/*
 * Tests Theme end to end: the palettes' text contrast, each named colour's two shades, the text
 * style sizes, and how applying a scheme, by hand or after a system change, recolours widgets,
 * symbols and callbacks registered with whenChanged. luminance and contrast follow the WCAG
 * relative luminance and contrast ratio formulas. TearDown returns to Light so each test starts
 * from the same scheme.
 */
#include "widgets/Card.h"
#include "widgets/Symbols.h"
#include "widgets/Theme.h"

#include "fixtures/WaitFor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double luminance(const QColor &c)
{
    // Linearises an sRGB channel in 0 to 1: values up to 0.03928 are divided by 12.92, larger ones
    // go through the 2.4 power curve, so 0.5 becomes about 0.214.
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 to 21 whatever the argument order; white on black gives (1 + 0.05) /
    // (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ThemeTest : public testing::Test
{
protected:
    void TearDown() override { Theme::apply(Theme::Scheme::Light); }
};

} // namespace

TEST_F(ThemeTest, BothPalettesKeepTextReadable)
{
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        const QPalette pal = Theme::palette(scheme);
        // 4.5 is the WCAG threshold for normal text; highlighted text is held only to 3.0 below.
        EXPECT_GT(contrast(pal.color(QPalette::WindowText), pal.color(QPalette::Window)), 4.5);
        EXPECT_GT(contrast(pal.color(QPalette::Text), pal.color(QPalette::Base)), 4.5);
        EXPECT_GT(contrast(pal.color(QPalette::ButtonText), pal.color(QPalette::Button)), 4.5);
        EXPECT_GT(contrast(pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight)), 3.0);
    }
    // The dark scheme's window background must be darker than the light one's.
    EXPECT_LT(luminance(Theme::palette(Theme::Scheme::Dark).color(QPalette::Window)),
              luminance(Theme::palette(Theme::Scheme::Light).color(QPalette::Window)));
}

TEST_F(ThemeTest, NamedColoursHaveALightAndADarkShade)
{
    using C = Theme::Color;
    for (C c : {C::Red, C::Orange, C::Yellow, C::Green, C::Mint, C::Teal, C::Cyan, C::Blue, C::Indigo,
                C::Purple, C::Pink, C::Brown, C::Gray, C::Accent, C::Primary, C::Secondary, C::Tertiary,
                C::Quaternary, C::QuaternaryFill, C::WindowBackground, C::ContentBackground, C::Separator}) {
        SCOPED_TRACE(int(c));
        EXPECT_TRUE(Theme::color(c, Theme::Scheme::Light).isValid());
        // Each colour needs a valid light shade and a dark shade that differs from it; identical
        // shades fail.
        EXPECT_NE(Theme::color(c, Theme::Scheme::Light), Theme::color(c, Theme::Scheme::Dark));
    }
    // The text levels fade: each one is fainter than the one above.
    for (Theme::Scheme s : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        // The text levels are told apart only by alpha, checked as a strictly falling chain in
        // both schemes.
        EXPECT_GT(Theme::color(C::Primary, s).alpha(), Theme::color(C::Secondary, s).alpha());
        EXPECT_GT(Theme::color(C::Secondary, s).alpha(), Theme::color(C::Tertiary, s).alpha());
        EXPECT_GT(Theme::color(C::Tertiary, s).alpha(), Theme::color(C::Quaternary, s).alpha());
    }
    // The overload taking a real number sets the opacity, which must come back within 0.01 of
    // 0.15.
    EXPECT_NEAR(Theme::color(C::Orange, 0.15).alphaF(), 0.15, 0.01);
}

TEST_F(ThemeTest, ApplyingASchemeRecoloursWidgetsThatTookANamedColour)
{
    QLabel plain(QStringLiteral("plain"));
    QLabel secondary(QStringLiteral("secondary"));
    Theme::apply(Theme::Scheme::Light);
    Theme::setTextColor(&secondary, Theme::Color::Secondary);
    // The application style is expected to be a QProxyStyle over Fusion; the ASSERT stops the test
    // before a null proxy is dereferenced.
    const auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(secondary.palette().color(QPalette::WindowText), Theme::color(Theme::Color::Secondary, Theme::Scheme::Light));

    // The label that took Secondary is re-resolved for Dark, while the plain label, which took no
    // named colour, still picks up the dark window background.
    Theme::apply(Theme::Scheme::Dark);
    EXPECT_EQ(Theme::scheme(), Theme::Scheme::Dark);
    EXPECT_EQ(secondary.palette().color(QPalette::WindowText), Theme::color(Theme::Color::Secondary, Theme::Scheme::Dark));
    EXPECT_EQ(plain.palette().color(QPalette::Window), Theme::color(Theme::Color::WindowBackground, Theme::Scheme::Dark));
}

TEST_F(ThemeTest, TextStylesGrowFromCaptionToLargeTitle)
{
    using S = Theme::TextStyle;
    EXPECT_GT(Theme::pixelSize(S::LargeTitle), Theme::pixelSize(S::Title));
    EXPECT_GT(Theme::pixelSize(S::Title), Theme::pixelSize(S::Title2));
    EXPECT_GT(Theme::pixelSize(S::Title2), Theme::pixelSize(S::Title3));
    EXPECT_GT(Theme::pixelSize(S::Title3), Theme::pixelSize(S::Body));
    EXPECT_GT(Theme::pixelSize(S::Body), Theme::pixelSize(S::Callout));
    EXPECT_GT(Theme::pixelSize(S::Callout), Theme::pixelSize(S::Caption));
    EXPECT_EQ(Theme::font(S::Headline).weight(), QFont::Bold);
    EXPECT_EQ(Theme::font(S::Caption, QFont::DemiBold).weight(), QFont::DemiBold);
    // The font's pixel size must match pixelSize, so the two calls agree on each style.
    EXPECT_EQ(Theme::font(S::Title3).pixelSize(), Theme::pixelSize(S::Title3));
}

TEST_F(ThemeTest, ThemedSymbolsFollowTheScheme)
{
    // The icon is made once, before the scheme changes, so its colour must be resolved each time
    // it is rendered.
    const QIcon icon = Symbols::icon(QStringLiteral("folder"));
    Theme::apply(Theme::Scheme::Light);
    const QImage light = icon.pixmap(QSize(24, 24)).toImage();
    Theme::apply(Theme::Scheme::Dark);
    const QImage dark = icon.pixmap(QSize(24, 24)).toImage();
    EXPECT_NE(light, dark);
}

TEST_F(ThemeTest, ASystemAppearanceChangeRestylesOpenViewsLive)
{
    Theme::Scheme system = Theme::Scheme::Light;
    // followSystem reads the scheme through this function, so changing the local variable plays
    // the part of the platform's appearance.
    Theme::followSystem([&] { return system; });
    ASSERT_EQ(Theme::scheme(), Theme::Scheme::Light);

    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *card = new Card;
    card->setFill(Theme::Color::ContentBackground, 1.0);
    card->setFixedSize(80, 40);
    layout->addWidget(card);
    auto *bar = new QProgressBar;
    Theme::setPaletteColor(bar, QPalette::Highlight, Theme::Color::Red);
    layout->addWidget(bar);
    int heard = 0;
    // The callback is tied to the page; heard counts how often it runs.
    Theme::whenChanged(&page, [&] { ++heard; });
    page.show();
    QCoreApplication::processEvents();
    const auto cardPixel = [&] {
        // The card's centre is scaled into the grab's device pixels before it is read.
        return page.grab().toImage().pixelColor(card->geometry().center() * page.devicePixelRatio());
    };
    EXPECT_EQ(cardPixel(), Theme::color(Theme::Color::ContentBackground, Theme::Scheme::Light));

    // The platform tells every window; the scheme is read once and applied.
    system = Theme::Scheme::Dark;
    QEvent changed(QEvent::ThemeChange);
    // The same ThemeChange reaches both the page and the card, yet the callback count below must
    // still be 1.
    QCoreApplication::sendEvent(&page, &changed);
    QCoreApplication::sendEvent(card, &changed);
    // The scheme may change over a later turn of the event loop, so it is polled instead of
    // checked at once.
    ASSERT_TRUE(waitFor([] { return Theme::scheme() == Theme::Scheme::Dark; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(cardPixel(), Theme::color(Theme::Color::ContentBackground, Theme::Scheme::Dark));
    EXPECT_EQ(page.palette().color(QPalette::Window), Theme::color(Theme::Color::WindowBackground, Theme::Scheme::Dark));
    EXPECT_EQ(bar->palette().color(QPalette::Highlight), Theme::color(Theme::Color::Red, Theme::Scheme::Dark));
    EXPECT_EQ(heard, 1);

    // A change that leaves the scheme as it was restyles nothing.
    QCoreApplication::sendEvent(&page, &changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
}

TEST_F(ThemeTest, TheSystemSchemeIsReadPastOurOwnPalette)
{
    // The platform here is light; our dark palette must not pass for the system's choice.
    const Theme::Scheme platform = Theme::systemScheme();
    Theme::apply(Theme::Scheme::Dark);
    // systemScheme must give the platform's answer whichever palette is applied.
    EXPECT_EQ(Theme::systemScheme(), platform);
    Theme::apply(Theme::Scheme::Light);
    EXPECT_EQ(Theme::systemScheme(), platform);
    // Reading it leaves our palette in place.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              Theme::color(Theme::Color::WindowBackground, Theme::Scheme::Light));
}

TEST_F(ThemeTest, ACallbackEndsWithItsContext)
{
    int heard = 0;
    {
        QObject context;
        // The callback lives only as long as its context; after the closing brace destroys it, the
        // Light apply must not reach it.
        Theme::whenChanged(&context, [&] { ++heard; });
        Theme::apply(Theme::Scheme::Dark);
    }
    Theme::apply(Theme::Scheme::Light);
    // One call in all: only the Dark apply, made while the context was alive.
    EXPECT_EQ(heard, 1);
}
