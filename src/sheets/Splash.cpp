/*
 * Decides whether the daily splash is due by comparing the stored last-shown date with now, both
 * as calendar days in the given zone.
 */
#include "sheets/Splash.h"

#include "platform/Defaults.h"

namespace Splash {

bool isDue(const Defaults &defaults, const QDateTime &now, const QTimeZone &zone)
{
    const std::optional<QDateTime> last = defaults.dateValue(lastDayKey.toString());
    if (!last)
        return true;
    return last->toTimeZone(zone).date() != now.toTimeZone(zone).date();
}

} // namespace Splash
