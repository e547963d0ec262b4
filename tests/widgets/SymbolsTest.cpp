/*
 * Tests the Symbols table by rendering it: each listed name resolves to a file that parses as SVG
 * and draws ink, an unknown name falls back to the question-mark circle's file, drawings take the
 * requested colour, and pixmaps honour a device pixel ratio. inkOf is the shared measure: it
 * rasterises a pixmap and counts its opaque pixels and those that stray from a colour.
 */
#include "widgets/Symbols.h"

#include <QFile>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

// Counts the pixels drawn and checks that every drawn pixel carries the requested colour.
struct Ink
{
    int drawn = 0;
    int offColour = 0;
};

Ink inkOf(const QPixmap &pm, const QColor &colour)
{
    Ink ink;
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor px = image.pixelColor(x, y);
            // Pixels under alpha 200 are background or antialiased edges; skipping them keeps
            // blended edge colours from counting as off-colour.
            if (px.alpha() < 200)
                continue;
            ++ink.drawn;
            // A tolerance of 8 per channel absorbs rendering rounding: against red (255,0,0),
            // (248,5,3) passes but (240,0,0) counts as off-colour.
            if (qAbs(px.red() - colour.red()) > 8 || qAbs(px.green() - colour.green()) > 8
                || qAbs(px.blue() - colour.blue()) > 8)
                ++ink.offColour;
        }
    }
    return ink;
}

} // namespace

TEST(Symbols, EveryNameInTheTableLoadsAValidDrawing)
{
    const QStringList names = Symbols::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Symbols::isKnown(name));
        QFile file(Symbols::fileFor(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QSvgRenderer(file.readAll()).isValid());
        // Rendered at 32 by 32 in black, at least one opaque pixel is required, so a blank or
        // fully transparent drawing fails.
        EXPECT_GT(inkOf(Symbols::icon(name, Qt::black).pixmap(QSize(32, 32)), Qt::black).drawn, 0);
    }
}

TEST(Symbols, AnUnknownNameDrawsTheFallback)
{
    EXPECT_FALSE(Symbols::isKnown(u"no.such.symbol"));
    // The fallback is checked first by equal file paths, then by drawing it in red.
    EXPECT_EQ(Symbols::fileFor(u"no.such.symbol"), Symbols::fileFor(u"questionmark.circle"));
    EXPECT_GT(inkOf(Symbols::pixmap(u"no.such.symbol", QSize(24, 24), Qt::red), Qt::red).drawn, 0);
}

TEST(Symbols, DrawsInTheRequestedColour)
{
    for (const QColor &colour : {QColor(Qt::red), QColor(0x00, 0x7A, 0xFF), QColor(Qt::white)}) {
        const Ink ink = inkOf(Symbols::icon(QStringLiteral("trash"), colour).pixmap(QSize(48, 48)), colour);
        // More than 20 opaque pixels at 48 by 48 keeps the colour check below from passing on a
        // nearly empty image.
        EXPECT_GT(ink.drawn, 20);
        EXPECT_EQ(ink.offColour, 0) << colour.name().toStdString();
    }
}

TEST(Symbols, SolidSymbolsFillTheirShape)
{
    const int outline = inkOf(Symbols::pixmap(u"circle", QSize(48, 48), Qt::blue), Qt::blue).drawn;
    const int solid = inkOf(Symbols::pixmap(u"circle.fill", QSize(48, 48), Qt::blue), Qt::blue).drawn;
    // The filled circle must cover more than twice as many opaque pixels as the outline.
    EXPECT_GT(solid, 2 * outline);
}

TEST(Symbols, RendersSharplyAtHighPixelRatio)
{
    const QPixmap pm = Symbols::pixmap(u"folder", QSize(16, 16), Qt::black, 2.0);
    // At ratio 2.0 a 16 by 16 request gives 32 by 32 device pixels while still reporting 16 by 16
    // logical size.
    EXPECT_EQ(pm.size(), QSize(32, 32));
    EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(16, 16));
}

// The lock that marks a blocked place is solid, and the promise of a private Mac shows a laptop
// with that lock on its screen, not a plain laptop.
TEST(Symbols, LocksAreFilled)
{
    struct Case
    {
        const char16_t *name;
        QPoint inside; // a point within the lock's body, at 48 by 48
    };
    for (const Case &c : {Case{u"lock.fill", {24, 33}}, Case{u"lock.laptopcomputer", {24, 24}}}) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        const QImage image = Symbols::pixmap(name, QSize(48, 48), Qt::black).toImage();
        // Only alpha is read at the probe, so any opaque colour there counts as filled.
        EXPECT_GT(image.pixelColor(c.inside).alpha(), 200);
    }
    // Whole images are compared, so the lock variant must differ from the laptop-and-arrow drawing
    // at the same size and colour.
    EXPECT_NE(Symbols::pixmap(u"lock.laptopcomputer", QSize(48, 48), Qt::black).toImage(),
              Symbols::pixmap(u"laptopcomputer.and.arrow.down", QSize(48, 48), Qt::black).toImage());
}
