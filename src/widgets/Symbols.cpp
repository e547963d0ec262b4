/*
 * Turns system symbol names into images from the shipped SVG set. rowFor looks a name up in a
 * table and falls back to a fixed row. tintedSource loads that row's file once, then rewrites its
 * colour and stroke widths, and render draws the result with QSvgRenderer. pixmap caches the
 * rendered images in QPixmapCache under a key of every input. The icon engine routes QIcon
 * requests through pixmap and render, with a colour chosen by icon mode.
 */
#include "widgets/Symbols.h"

#include "widgets/Theme.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <array>

using namespace Qt::StringLiterals;

namespace Symbols {

namespace {

// System symbol names mapped onto the shipped icon set. Symbols drawn as solid shapes (a status
// dot, the stop and play buttons) fill their outline; every other symbol is drawn as a stroke.
struct Row
{
    const char16_t *symbol;
    // The file's base name. resourcePath adds the icon resource folder in front and the .svg
    // suffix after it.
    const char16_t *file;
    bool solid = false;
};

// Several names share one file. checkmark.circle and checkmark.circle.fill draw alike, while
// circle and circle.fill differ only by the solid flag.
constexpr std::array rows{
    Row{u"app", u"app-window"},
    Row{u"app.badge", u"app-window-mac"},
    Row{u"arrow.down.app", u"square-arrow-down"},
    Row{u"arrow.down.circle", u"circle-arrow-down"},
    Row{u"arrow.down.circle.fill", u"circle-arrow-down"},
    Row{u"arrow.down.right.circle", u"circle-arrow-out-down-right"},
    Row{u"arrow.right", u"arrow-right"},
    Row{u"arrow.up.circle.fill", u"circle-arrow-up"},
    Row{u"arrow.up.right.square", u"square-arrow-out-up-right"},
    Row{u"at", u"at-sign"},
    Row{u"bell.badge", u"bell-dot"},
    Row{u"bolt", u"zap"},
    Row{u"calendar.badge.clock", u"calendar-clock"},
    Row{u"chart.bar.xaxis", u"chart-column"},
    Row{u"checkmark", u"check"},
    Row{u"checkmark.circle", u"circle-check"},
    Row{u"checkmark.circle.fill", u"circle-check"},
    Row{u"checkmark.seal", u"badge-check"},
    Row{u"checkmark.seal.fill", u"badge-check"},
    Row{u"checkmark.shield.fill", u"shield-check"},
    Row{u"chevron.left.forwardslash.chevron.right", u"code-xml"},
    Row{u"chevron.right", u"chevron-right"},
    Row{u"circle", u"circle"},
    Row{u"circle.fill", u"circle", true},
    Row{u"checklist", u"list-checks"},
    Row{u"clock.arrow.circlepath", u"history"},
    Row{u"cylinder.split.1x2", u"database"},
    Row{u"doc.richtext", u"file-text"},
    Row{u"doc.text", u"file-text"},
    Row{u"dot.radiowaves.left.and.right", u"radio"},
    Row{u"envelope", u"mail"},
    Row{u"eraser", u"eraser"},
    Row{u"exclamationmark.circle.fill", u"circle-alert"},
    Row{u"exclamationmark.triangle.fill", u"triangle-alert"},
    Row{u"externaldrive.badge.timemachine", u"archive-restore"},
    Row{u"eye", u"eye"},
    Row{u"eye.fill", u"eye"},
    Row{u"flame", u"flame"},
    Row{u"folder", u"folder"},
    Row{u"globe", u"globe"},
    Row{u"globe.europe.africa", u"earth"},
    Row{u"hand.point.up.left", u"pointer"},
    Row{u"hand.raised", u"hand"},
    Row{u"icloud", u"cloud"},
    Row{u"icloud.slash", u"cloud-off"},
    Row{u"info.circle", u"info"},
    Row{u"internaldrive", u"hard-drive"},
    Row{u"internaldrive.fill", u"hard-drive"},
    Row{u"iphone", u"smartphone"},
    Row{u"keyboard", u"keyboard"},
    Row{u"laptopcomputer.and.arrow.down", u"laptop-minimal-check"},
    Row{u"list.number", u"list-ordered"},
    Row{u"location.slash", u"map-pin-off"},
    Row{u"lock.fill", u"lock-fill"},
    Row{u"lock.laptopcomputer", u"laptop-minimal-lock"},
    Row{u"lock.shield", u"shield-lock"},
    Row{u"magnifyingglass", u"search"},
    Row{u"magnifyingglass.circle", u"scan-search"},
    Row{u"mappin.and.ellipse", u"map-pin"},
    Row{u"message", u"message-circle"},
    Row{u"minus.circle.fill", u"circle-minus"},
    Row{u"music.note", u"music"},
    Row{u"network.badge.shield.half.filled", u"shield-half"},
    Row{u"photo.badge.arrow.down", u"image-down"},
    Row{u"photo.on.rectangle", u"images"},
    Row{u"photo.stack", u"gallery-vertical-end"},
    Row{u"play.fill", u"play", true},
    Row{u"play.rectangle", u"square-play"},
    Row{u"plus.circle.fill", u"circle-plus"},
    Row{u"power", u"power"},
    Row{u"puzzlepiece.extension", u"puzzle"},
    Row{u"questionmark.circle", u"circle-question-mark"},
    Row{u"safari", u"compass"},
    Row{u"scope", u"crosshair"},
    Row{u"shippingbox", u"package"},
    Row{u"sparkles", u"sparkles"},
    Row{u"square.and.arrow.up", u"share"},
    Row{u"square.grid.2x2", u"layout-grid"},
    Row{u"stop.fill", u"square", true},
    Row{u"terminal", u"terminal"},
    Row{u"text.magnifyingglass", u"text-search"},
    Row{u"trash", u"trash-2"},
    Row{u"tray.full", u"inbox"},
    Row{u"video", u"video"},
    Row{u"wand.and.stars", u"wand-sparkles"},
    Row{u"wifi", u"wifi"},
    Row{u"xmark.app", u"square-x"},
};

// Returned for unknown names. isKnown compares against its address, so it must stay a distinct
// object outside the table.
constexpr Row fallbackRow{u"", u"circle-question-mark"};

const Row &rowFor(QStringView name)
{
    // Built once on first call from addresses into the constexpr table. The table has static
    // storage, so the stored pointers stay valid.
    static const QHash<QString, const Row *> index = [] {
        QHash<QString, const Row *> h;
        for (const Row &r : rows)
            h.insert(QString::fromUtf16(r.symbol), &r);
        return h;
    }();
    // value() gives nullptr for an absent key, which selects the fallback row.
    const Row *row = index.value(name.toString());
    return row ? *row : fallbackRow;
}

QString resourcePath(const Row &row)
{
    return u":/icons/"_s + QString::fromUtf16(row.file) + u".svg"_s;
}

// The set's lines at the regular weight are as wide as drawn; a bold symbol's half as wide again,
// a light one's thinner, in step with the weight.
double strokeScale(QFont::Weight weight)
{
    // Bold (700) gives 1 + 300 / 600 = 1.5, and Light (300) gives 1 - 100 / 600 ≈ 0.83.
    return 1.0 + (int(weight) - int(QFont::Normal)) / 600.0;
}

// The set draws in "currentColor"; the colour and the weight's line widths are written into the
// source before rendering.
QByteArray tintedSource(const Row &row, const QColor &color, QFont::Weight weight)
{
    // The raw file bytes are cached per path for the life of the process. A file that fails to
    // open caches an empty array, which render then rejects as invalid.
    static QHash<QString, QByteArray> sources;
    const QString path = resourcePath(row);
    auto it = sources.find(path);
    if (it == sources.end()) {
        QFile file(path);
        it = sources.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *it;
    // HexRgb drops the alpha; render applies the colour's alpha as painter opacity instead.
    const QByteArray rgb = color.name(QColor::HexRgb).toLatin1();
    // The fill must be switched before the colour substitution, because that step turns every
    // "currentColor" into the hex colour.
    if (row.solid)
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    svg.replace("currentColor", rgb);
    if (weight != QFont::Normal) {
        static const QRegularExpression stroke(u"stroke-width=\"([0-9.]+)\""_s);
        QString text = QString::fromUtf8(svg);
        QString scaled;
        qsizetype from = 0;
        // Rebuilds the text piece by piece: the text between matches is copied as is and each
        // stroke-width value is multiplied. A width of 2 at Bold becomes 3.
        for (const QRegularExpressionMatch &match : stroke.globalMatch(text)) {
            scaled += QStringView(text).sliced(from, match.capturedStart() - from);
            scaled += u"stroke-width=\"%1\""_s.arg(match.captured(1).toDouble() * strokeScale(weight));
            from = match.capturedEnd();
        }
        scaled += QStringView(text).sliced(from);
        svg = scaled.toUtf8();
    }
    return svg;
}

// Adapts a symbol to QIcon. paint renders straight into the requested rectangle, while pixmap
// requests go through the cached Symbols::pixmap. Both use the colour picked for the icon mode,
// and the icon state is ignored.
class SymbolEngine : public QIconEngine
{
public:
    SymbolEngine(QString name, std::optional<QColor> color) : m_name(std::move(name)), m_color(std::move(color)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        render(*painter, m_name, rect, colorFor(mode));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return Symbols::pixmap(m_name, size, colorFor(mode), scale);
    }

    QIconEngine *clone() const override { return new SymbolEngine(m_name, m_color); }
    QString key() const override { return u"VellumarkSymbol"_s; }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        // Disabled icons take the Tertiary colour even when a colour of their own was given.
        if (mode == QIcon::Disabled)
            return Theme::color(Theme::Color::Tertiary);
        // Without a colour of its own the symbol follows the text colour of the current theme.
        return m_color.value_or(Theme::color(Theme::Color::Primary));
    }

    QString m_name;
    std::optional<QColor> m_color;
};

} // namespace

QString fileFor(QStringView name)
{
    return resourcePath(rowFor(name));
}

bool isKnown(QStringView name)
{
    // Compares addresses, so a name counts as known exactly when the table holds it.
    return &rowFor(name) != &fallbackRow;
}

QStringList names()
{
    QStringList list;
    list.reserve(qsizetype(rows.size()));
    for (const Row &r : rows)
        list.append(QString::fromUtf16(r.symbol));
    return list;
}

int side(qreal pixelSize)
{
    // A third larger than the text: 12 pixels gives 16, and 13 gives qRound(17.33) = 17.
    return qRound(pixelSize * 4.0 / 3.0);
}

void render(QPainter &painter, QStringView name, const QRectF &rect, const QColor &color, QFont::Weight weight)
{
    QSvgRenderer renderer(tintedSource(rowFor(name), color, weight));
    if (!renderer.isValid())
        return;
    painter.save();
    // Multiplies into the current opacity, so a half-transparent colour halves the symbol on top
    // of whatever opacity the caller set.
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, rect);
    painter.restore();
}

QPixmap pixmap(QStringView name, const QSize &size, const QColor &color, qreal devicePixelRatio, QFont::Weight weight)
{
    // The key holds every input that changes the pixels, so different colours or weights of one
    // name are cached apart. Here the colour keeps its alpha.
    const QString key = u"symbol:%1:%2:%3x%4@%5:%6"_s.arg(name, color.name(QColor::HexArgb))
                            .arg(size.width()).arg(size.height()).arg(devicePixelRatio).arg(int(weight));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    // The pixmap has size × ratio device pixels: 16×16 at ratio 2 is 32×32, drawn as 16 logical
    // pixels.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    render(painter, name, QRectF(QPointF(0, 0), QSizeF(size)), color, weight);
    painter.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon icon(const QString &name)
{
    // The icon takes over the engine. Without a colour of its own it fetches the theme's primary
    // text colour at each request.
    return QIcon(new SymbolEngine(name, std::nullopt));
}

QIcon icon(const QString &name, const QColor &color)
{
    return QIcon(new SymbolEngine(name, color));
}

} // namespace Symbols
