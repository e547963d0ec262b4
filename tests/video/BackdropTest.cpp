/*
 * Draws the backdrop, the framed window, caption strips and title and end cards into images, and
 * passes each to keep. The tests then check colours and text placement. expectedFill models the
 * backdrop as a vertical gradient with a radial glow blended over it. Pixels are compared with it,
 * or with Backdrop's named colours, within the tolerance given to near. Text is found as the
 * bounds of whitish pixels.
 */
#include "video/Backdrop.h"
#include "video/VideoCard.h"
#include "video/Stage.h"

#include "Pictures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The gradient at a row, the glow laid over it by its distance from the glow's centre.
QColor expectedFill(QPointF at)
{
    // The gradient runs from 0 at the bottom edge to 1 at the top, so row 540 gives 0.5.
    const double up = (1080 - at.y()) / 1080;
    auto channel = [&](double bottom, double top, double glow) {
        const double base = bottom + (top - bottom) * up;
        const double distance = std::hypot(at.x() - 960, at.y() - 410.4);
        // The glow has opacity 0.45 at its centre and falls linearly to 0 at 1056 pixels. At (960,
        // 1079) the distance is about 669, so alpha is about 0.165. Corner (0, 1079) lies about
        // 1170 away and gets none.
        const double alpha = 0.45 * std::max(0.0, 1 - distance / 1056);
        // Each channel is worked in 0..1, then scaled to 0..255 and rounded.
        return static_cast<int>(std::lround(255 * (base * (1 - alpha) + glow * alpha)));
    };
    // Each call takes the bottom, top and glow values of one channel: red, green, then blue.
    return QColor(channel(0.043, 0.075, 0.231), channel(0.051, 0.086, 0.282), channel(0.094, 0.2, 0.867));
}

TEST(Backdrop, GradientDarkensDownwardsUnderAGlowAboveTheMiddle)
{
    QImage image = Backdrop::canvas();
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    {
        QPainter painter(&image);
        Backdrop::fill(painter);
    }
    keep(image, QStringLiteral("backdrop-fill"));
    // Corners beyond the glow's reach show the gradient alone.
    EXPECT_TRUE(near(image.pixelColor(0, 1079), Backdrop::bottom, 2)) << describe(image.pixelColor(0, 1079));
    EXPECT_TRUE(near(image.pixelColor(1919, 1079), Backdrop::bottom, 2));
    // (0, 0) lies about 1044 from the glow centre, so it gets only a trace of glow.
    for (const QPointF at : {QPointF(960, 410), QPointF(960, 1079), QPointF(960, 0), QPointF(400, 700),
                             QPointF(1700, 200), QPointF(0, 0)}) {
        const QColor pixel = image.pixelColor(at.toPoint());
        EXPECT_TRUE(near(pixel, expectedFill(at), 3))
            << at.x() << "," << at.y() << ": " << describe(pixel) << " expected " << describe(expectedFill(at));
    }
    // Strongest at its centre.
    const int centreBlue = image.pixelColor(960, 410).blue();
    // Blue is compared because the glow is far bluer (0.867) than either end of the gradient.
    for (const QPoint away : {QPoint(960, 100), QPoint(960, 800), QPoint(500, 410), QPoint(1400, 410)})
        EXPECT_LT(image.pixelColor(away).blue(), centreBlue);
}

TEST(Backdrop, WindowFrameHasCurvedCornersAndAShadowBelow)
{
    const QImage &image = Backdrop::withWindow();
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    keep(image, QStringLiteral("backdrop-with-window"));
    // The frame is 1400 by 875 at x 260, so it is centred on 960 horizontally and its bottom edge
    // is at row 925.
    EXPECT_EQ(Backdrop::windowFrame().boundingRect(), QRectF(260, 50, 1400, 875));
    for (const QPoint inside : {QPoint(960, 500), QPoint(265, 60), QPoint(1650, 920), QPoint(280, 52)})
        EXPECT_TRUE(near(image.pixelColor(inside), Backdrop::top, 1)) << inside.x() << "," << inside.y();
    // The rounded corner leaves the very corner pixel to the background.
    EXPECT_FALSE(near(image.pixelColor(260, 50), Backdrop::top, 1));
    // The shadow falls 18 pixels down: darker below the frame than above it, fading with distance.
    QImage plain = Backdrop::canvas();
    {
        QPainter painter(&plain);
        Backdrop::fill(painter);
    }
    // Darkening is the blue the framed image loses against the plain fill at the same pixel.
    auto darkening = [&](QPoint at) { return plain.pixelColor(at).blue() - image.pixelColor(at).blue(); };
    // Row 935 is 10 pixels below the frame and row 40 is 10 above it, so more darkening at 935
    // shows the shadow falls downwards.
    EXPECT_GT(darkening(QPoint(960, 935)), 10);
    EXPECT_GT(darkening(QPoint(960, 935)), darkening(QPoint(960, 40)));
    EXPECT_GT(darkening(QPoint(960, 935)), darkening(QPoint(960, 1000)));
    EXPECT_LE(darkening(QPoint(960, 1075)), 1);
}

// Alpha is required too, so transparent pixels of a caption strip never count as text.
bool whitish(QColor c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150 && c.alpha() > 150; }

TEST(VideoText, CaptionIsCentredInItsStripAndWrapsWithinTheColumn)
{
    struct Case
    {
        const char *name;
        QString text;
        int lines;
    };
    const Case cases[] = {
        {"caption-short", QStringLiteral("Audit the traces of a Mac"), 1},
        {"caption-long",
         QStringLiteral("A long caption that explains in many words what the viewer is looking at, so long that "
                        "it has to wrap onto a second line within the column"),
         2},
        {"caption-cjk", QStringLiteral("清除其他清理工具遗漏的痕迹"), 1},
    };
    // Expected caption heights are multiples of this line height.
    const int lineHeight =
        QFontMetrics(VideoCard::attributed(QStringLiteral("x"), 40, QFont::DemiBold, Qt::white).font).height();
    for (const Case &c : cases) {
        const QImage strip = Stage::captionStrip(c.text);
        ASSERT_EQ(strip.size(), QSize(1920, 150)) << c.name;
        keep(strip, QString::fromLatin1(c.name));
        const QRect ink = inkBounds(strip, whitish);
        ASSERT_FALSE(ink.isNull()) << c.name;
        // The ink must stay in the column from 140 to 1780, centred on 960 and on the strip's
        // middle row, 75.
        EXPECT_GE(ink.left(), 140) << c.name;
        EXPECT_LE(ink.right(), 1780) << c.name;
        EXPECT_NEAR(ink.center().x(), 960, 12) << c.name;
        EXPECT_NEAR(ink.center().y(), 75, 10) << c.name;
        // A tolerance of 0.6 of a line keeps one line and two lines apart.
        EXPECT_NEAR(ink.height(), c.lines * lineHeight, lineHeight * 0.6) << c.name;
        // Around the text the strip stays clear.
        EXPECT_EQ(strip.pixelColor(5, 5).alpha(), 0) << c.name;
    }
    // No caption gives a null image rather than an empty strip.
    EXPECT_TRUE(Stage::captionStrip(std::nullopt).isNull());
}

TEST(VideoText, MarkupInACaptionIsShownAsWritten)
{
    const QImage plain = Stage::captionStrip(QStringLiteral("<b>bold</b>"));
    const QImage longer = Stage::captionStrip(QStringLiteral("bold"));
    // Shown literally, the eleven characters are more than twice as wide as the four of the bare
    // word.
    EXPECT_GT(inkBounds(plain, whitish).width(), inkBounds(longer, whitish).width() * 2);
}

TEST(VideoCards, TitleAndEndCardsCentreTheirNameUnderTheIcon)
{
    struct Case
    {
        const char *name;
        QImage card;
        QRect icon;
        int nameLine;
    };
    const Case cases[] = {
        {"card-title", VideoCard::title(), QRect(830, 310, 260, 260), 680},
        {"card-end", VideoCard::end(), QRect(840, 300, 240, 240), 640},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(c.card.size(), QSize(1920, 1080)) << c.name;
        keep(c.card, QString::fromLatin1(c.name));
        // The icon covers its square and nothing beside it.
        EXPECT_FALSE(near(c.card.pixelColor(c.icon.center()), expectedFill(c.icon.center()), 6)) << c.name;
        EXPECT_TRUE(near(c.card.pixelColor(c.icon.left() - 6, c.icon.center().y()),
                         expectedFill(QPointF(c.icon.left() - 6, c.icon.center().y())), 3))
            << c.name;
        // The name is searched for only in an 80-pixel band centred on its expected row.
        const QRect name = inkBounds(c.card, whitish, QRect(0, c.nameLine - 40, 1920, 80));
        EXPECT_NEAR(name.center().x(), 960, 12) << c.name;
        EXPECT_NEAR(name.center().y(), c.nameLine, 12) << c.name;
    }
}

} // namespace
