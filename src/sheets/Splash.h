#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>

class Defaults;

// When the once-a-day launch splash is due, and how long it stays.
namespace Splash {

inline constexpr std::chrono::milliseconds duration{1800};
inline constexpr std::chrono::milliseconds fadeDuration{400};

// The moment the splash was last shown (a date).
inline constexpr QStringView lastDayKey = u"lastSplashDay";

// Due when no date is stored (or the value there is not a date), or when the stored date falls on
// another day than `now` in `zone`, earlier or later.
// Where "now" comes from and which time zone decides where a day begins; tests bring their own.
struct Clock
{
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QTimeZone zone = QTimeZone::systemTimeZone();
};

// How long the splash stays and fades; tests shorten them.
struct Timing
{
    std::chrono::milliseconds splash = duration;
    std::chrono::milliseconds fade = fadeDuration;
};

bool isDue(const Defaults &defaults, const QDateTime &now, const QTimeZone &zone);

} // namespace Splash
