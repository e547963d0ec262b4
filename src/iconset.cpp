// Draws the application's icon from the app mark into a macOS icon set folder (icon_16x16.png …
// icon_512x512@2x.png), which iconutil turns into the bundle's .icns file.
#include "sheets/AppMark.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: vellumark_iconset <folder.iconset>\n", stderr);
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (const int points : {16, 32, 128, 256, 512}) {
        for (const int scale : {1, 2}) {
            const int pixels = points * scale;
            QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The platform's icon grid leaves a tenth of the canvas around the artwork.
            const qreal margin = 0.1 * pixels;
            AppMark::paint(painter, QRectF(margin, margin, pixels - 2 * margin, pixels - 2 * margin));
            painter.end();
            const QString name = scale == 1 ? QStringLiteral("icon_%1x%1.png").arg(points)
                                            : QStringLiteral("icon_%1x%1@2x.png").arg(points);
            if (!image.save(folder.filePath(name)))
                return 1;
        }
    }
    return 0;
}
