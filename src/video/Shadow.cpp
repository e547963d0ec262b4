/*
 * Draws soft drop shadows: the path is filled into a black alpha mask, blurred with three rounds
 * of box passes, tinted with the colour, and painted back at an offset. Blurs wider than 8 work on
 * a quarter-size mask, scaled back up with smooth filtering.
 */
#include "video/Shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three box blurs of the alpha channel in each direction come close to a Gaussian.
void boxBlur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // One buffer, sized to the longer side, serves both rows and columns; each line is copied into
    // it first, so values written in place never feed back into the running sum.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                line[static_cast<size_t>(j)] = qAlpha(*at(i, j));
            int sum = 0;
            // The window starts centred on j = 0; samples outside the line count as 0, so the
            // blurred edges fade toward transparent.
            for (int j = -radius; j <= radius; ++j)
                sum += j >= 0 && j < length ? line[static_cast<size_t>(j)] : 0;
            for (int j = 0; j < length; ++j) {
                // The sum is averaged over the 2 × radius + 1 samples, for example over 5 when the
                // radius is 2. Only the alpha is kept, since the tint replaces the colour later.
                const int a = sum / (2 * radius + 1);
                *at(i, j) = qPremultiply(qRgba(0, 0, 0, a));
                // The window then slides one step: the sample leaving at j - radius is subtracted
                // and the one entering at j + radius + 1 is added.
                const int out = j - radius;
                const int in = j + radius + 1;
                sum +=
                    (in < length ? line[static_cast<size_t>(in)] : 0) - (out >= 0 ? line[static_cast<size_t>(out)] : 0);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
        pass(w, h, [&](int x, int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
    }
}

} // namespace

void drawShadow(QPainter &painter, const QPainterPath &path, QPointF offset, qreal blur, const QColor &colour)
{
    // The blur runs on a smaller copy; a soft shadow loses nothing by it.
    const qreal scale = blur > 8 ? 0.25 : 1.0;
    // Sigma is measured in mask pixels. Blur 28 gives scale 0.25 and sigma 3.5, then radius
    // lround(√50 / 2) = 4 and a margin of 3 × 4 / 0.25 + 2 = 50. The pointer's blur of 6.25 keeps
    // scale 1 and yields radius 3 with a margin of 11.
    const qreal sigma = blur / 2 * scale;
    const int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2)));
    // Three passes of the given radius spread the shape by up to 3 × radius mask pixels on each
    // side; dividing by the scale turns that back into path units.
    const qreal margin = 3 * radius / scale + 2;
    const QRectF area = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    QImage mask((area.size() * scale).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.fill(Qt::transparent);
    {
        QPainter shape(&mask);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(scale, scale);
        // The translation is given in path units after the scale, so the area's top-left maps to
        // the mask's origin.
        shape.translate(-area.topLeft());
        shape.fillPath(path, Qt::black);
    }
    boxBlur(mask, radius);
    {
        QPainter tint(&mask);
        // SourceIn keeps the blurred alpha and takes the colour's RGB, so the final alpha is the
        // mask alpha times the colour's alpha.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), colour);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(area.topLeft() + offset, QSizeF(mask.size()) / scale), mask);
    painter.restore();
}
