#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Pictures of the video kept for a look: set VELLUMARK_SCREENSHOT_DIR to keep them, otherwise they
// go to a temporary folder.
inline QString pictureFolder()
{
    static QTemporaryDir fallback;
    const QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
        ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
        : fallback.path();
    QDir().mkpath(folder);
    return folder;
}

inline void keep(const QImage &image, const QString &name)
{
    EXPECT_TRUE(image.save(QDir(pictureFolder()).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

// The smallest rectangle holding every pixel for which `ink` holds.
inline QRect inkBounds(const QImage &image, const std::function<bool(QColor)> &ink, QRect within = {})
{
    if (within.isNull())
        within = image.rect();
    QRect found;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (ink(image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Whether two colours differ by at most `tolerance` in each channel (0-255).
inline bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline std::string describe(QColor c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdString();
}
