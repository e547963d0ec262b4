/*
 * Formats byte counts. format handles zero and the sign, magnitude picks the unit, and the
 * rounding helpers decide how many decimals appear.
 */
#include "platform/ByteCount.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>

namespace {

struct Unit
{
    const char *format;
    int decimals;
};

// Ordered from KB upward: an entry's index is how many times the kilobyte value was divided by
// 1000 again, and its number is the most decimals shown in that unit.
constexpr std::array kUnits = {
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ KB"), 0},
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ MB"), 1},
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ GB"), 2},
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ TB"), 2},
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ PB"), 2},
    Unit{QT_TRANSLATE_NOOP("Vellumark", "%@ EB"), 2},
};

// The fewest decimals (up to `most`) that show `value` once rounded to `most` decimals.
int decimalsNeeded(double value, int most)
{
    for (int decimals = 0; decimals < most; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(value * scale) / scale;
        // The tolerance scales with the value, so rounding noise in large figures does not ask for
        // extra decimals. For 1.5 with most 2, zero decimals give 2 and miss, and one decimal
        // matches, so it returns 1.
        if (std::abs(rounded - value) < 1e-9 * std::max(1.0, value))
            return decimals;
    }
    return most;
}

double roundTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QString magnitude(double bytes)
{
    if (bytes < 1000.0) {
        const auto whole = static_cast<qint64>(bytes);
        if (whole == 1)
            return Text::tr("1 byte");
        return Text::fill(Text::tr("%lld bytes", "A byte count below one kilobyte", static_cast<int>(whole)),
                          {whole});
    }
    double value = bytes / 1000.0;
    std::size_t unit = 0;
    // Step up while the figure, as it will be shown, reaches 1000 (999,999 bytes is "1 MB").
    while (unit + 1 < kUnits.size() && roundTo(value, kUnits[unit].decimals) >= 1000.0) {
        value /= 1000.0;
        ++unit;
    }
    const int most = kUnits[unit].decimals;
    const double shown = roundTo(value, most);
    const QString number = QLocale().toString(shown, 'f', decimalsNeeded(shown, most));
    return Text::fill(Text::tr(kUnits[unit].format), {number});
}

} // namespace

namespace ByteCount {

QString format(qint64 bytes)
{
    if (bytes == 0)
        return Text::tr("Zero KB", "A byte count of nothing");
    // Converting to double before abs keeps the most negative qint64 from overflowing.
    const QString text = magnitude(std::abs(static_cast<double>(bytes)));
    return bytes < 0 ? QLocale().negativeSign() + text : text;
}

} // namespace ByteCount
