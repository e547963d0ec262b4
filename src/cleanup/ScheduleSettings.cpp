/*
 * Describes, stores and times the scheduled clean-up's settings. Tables of items, units and keep
 * periods give each enum value its raw text and translatable wording, looked up through EnumText.
 * Schedule decides whether a run is due and converts itself to and from the stored JSON. The
 * getters read the user defaults and fall back to defaults for anything missing or malformed,
 * while every setter returns without writing in a demo session.
 */
#include "cleanup/ScheduledCleanup.h"

#include "platform/Defaults.h"
#include "platform/EnumText.h"
#include "platform/Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace ScheduledCleanup {

namespace {

struct ItemRow
{
    Item value;
    QLatin1StringView raw;
    const char *title;
    const char *detail;  // nullptr: none
};

// allItems returns the items in this table order.
const std::array<ItemRow, 6> kItems = {{
    {Item::DownloadLog, QLatin1StringView("downloadLog"), QT_TRANSLATE_NOOP("Vellumark", "The download log"), nullptr},
    {Item::WhereFroms, QLatin1StringView("whereFroms"), QT_TRANSLATE_NOOP("Vellumark", "Where downloaded files came from"),
     QT_TRANSLATE_NOOP("Vellumark", "The address each downloaded file remembers. The files stay.")},
    {Item::BrowserHistory, QLatin1StringView("browserHistory"), QT_TRANSLATE_NOOP("Vellumark", "Browser history and downloads"),
     QT_TRANSLATE_NOOP("Vellumark", "Chrome, Brave, Edge, Arc, Vivaldi and Opera. Bookmarks and passwords stay.")},
    {Item::BrowserCaches, QLatin1StringView("browserCaches"), QT_TRANSLATE_NOOP("Vellumark", "Browser caches"),
     QT_TRANSLATE_NOOP("Vellumark",
                       "Copies of pages and images, from Chrome-family browsers and Firefox. They go to the Trash.")},
    {Item::Thumbnails, QLatin1StringView("thumbnails"), QT_TRANSLATE_NOOP("Vellumark", "Quick Look thumbnails"), nullptr},
    {Item::SavedWindows, QLatin1StringView("savedWindows"), QT_TRANSLATE_NOOP("Vellumark", "Saved windows of browsers and media apps"),
     nullptr},
}};

// "one" and "many" are the unit words after a number, with their translator comments beside them.
// everyMany holds a "%lld" that description fills with `every`.
struct UnitRow
{
    Unit value;
    QLatin1StringView raw;
    const char *one;
    const char *oneComment;
    const char *many;
    const char *manyComment;
    const char *everyOne;   // the description's phrase for `every` 1
    const char *everyMany;  // … for any other `every`
};

const std::array<UnitRow, 3> kUnits = {{
    {Unit::Hours, QLatin1StringView("hours"), QT_TRANSLATE_NOOP("Vellumark", "hour"),
     "After a number, in Run every 1 hour",
     QT_TRANSLATE_NOOP("Vellumark", "hours"),
     "After a number, in Run every 6 hours", QT_TRANSLATE_NOOP("Vellumark", "Every hour"),
     QT_TRANSLATE_NOOP("Vellumark", "Every %lld hours")},
    {Unit::Days, QLatin1StringView("days"), QT_TRANSLATE_NOOP("Vellumark", "day"),
     "After a number, in Run every 1 day",
     QT_TRANSLATE_NOOP("Vellumark", "days"),
     "After a number, in Run every 6 days", QT_TRANSLATE_NOOP("Vellumark", "Every day"),
     QT_TRANSLATE_NOOP("Vellumark", "Every %lld days")},
    {Unit::Weeks, QLatin1StringView("weeks"), QT_TRANSLATE_NOOP("Vellumark", "week"),
     "After a number, in Run every 1 week",
     QT_TRANSLATE_NOOP("Vellumark", "weeks"),
     "After a number, in Run every 6 weeks", QT_TRANSLATE_NOOP("Vellumark", "Every week"),
     QT_TRANSLATE_NOOP("Vellumark", "Every %lld weeks")},
}};

struct KeepRow
{
    Keep value;
    const char *label;
    const char *comment;
};

// Only the first row has a translator comment.
const std::array<KeepRow, 4> kKeeps = {{
    {Keep::Nothing, QT_TRANSLATE_NOOP("Vellumark", "Nothing"),
     "How much recent history a scheduled clean-up keeps"},
    {Keep::Day, QT_TRANSLATE_NOOP("Vellumark", "The last day"), nullptr},
    {Keep::Week, QT_TRANSLATE_NOOP("Vellumark", "The last week"), nullptr},
    {Keep::Month, QT_TRANSLATE_NOOP("Vellumark", "The last 4 weeks"), nullptr},
}};

// Each overload finds its row by value through EnumText::row.
const ItemRow &row(Item item) { return EnumText::row(kItems, item); }
const UnitRow &row(Unit unit) { return EnumText::row(kUnits, unit); }
const KeepRow &row(Keep keep) { return EnumText::row(kKeeps, keep); }

// A whole number in a JSON value; nothing for anything else.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    // Only a JSON number counts: a string "7" or true gives nothing.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects fractions such as 6.5 and magnitudes above 9e15. That stays below 2^53, where a
    // double holds every whole number exactly and the cast to qint64 is defined.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

const QList<Item> &allItems()
{
    // Built once from the table.
    static const QList<Item> list = EnumText::values(kItems);
    return list;
}

QString rawValue(Item item)
{
    return EnumText::raw(kItems, item);
}

std::optional<Item> itemFromRaw(const QString &raw)
{
    return EnumText::fromRaw(kItems, raw);
}

QString title(Item item)
{
    return Text::tr(row(item).title);
}

std::optional<QString> detail(Item item)
{
    if (!row(item).detail)
        return std::nullopt;
    return Text::tr(row(item).detail);
}

const QList<Unit> &allUnits()
{
    static const QList<Unit> list = EnumText::values(kUnits);
    return list;
}

QString rawValue(Unit unit)
{
    return EnumText::raw(kUnits, unit);
}

std::optional<Unit> unitFromRaw(const QString &raw)
{
    return EnumText::fromRaw(kUnits, raw);
}

QString label(Unit unit, qint64 count)
{
    const UnitRow &unitRow = row(unit);
    // Only exactly 1 takes the singular; 0 and negative counts take the plural word.
    return count == 1 ? Text::tr(unitRow.one, unitRow.oneComment) : Text::tr(unitRow.many, unitRow.manyComment);
}

const QList<Keep> &allKeeps()
{
    static const QList<Keep> list = EnumText::values(kKeeps);
    return list;
}

std::optional<Keep> keepFromRaw(qint64 days)
{
    // Compares the enum's numeric value, which is its day count: 7 gives Week, and 3 gives
    // nothing.
    for (const KeepRow &keep : kKeeps) {
        if (static_cast<qint64>(keep.value) == days)
            return keep.value;
    }
    return std::nullopt;
}

QString label(Keep keep)
{
    return Text::tr(row(keep).label, row(keep).comment);
}

bool Schedule::isDue(const std::optional<QDateTime> &lastRun, const QDateTime &now, const QTimeZone &zone) const
{
    // An `every` of 0 or less counts as 1, so 0 hours behaves as every hour.
    const qint64 n = std::max<qint64>(every, 1);
    if (unit == Unit::Hours) {
        // An hourly schedule that never ran is due at once, whatever `hour` says.
        if (!lastRun)
            return true;
        // A run that starts up to five minutes early still counts.
        const double seconds = static_cast<double>(lastRun->msecsTo(now)) / 1000.0;
        // Elapsed time is compared with n hours less 300 s; every 6 hours is due after 21300 s (5
        // h 55 min). A lastRun later than now gives negative seconds, so the run is not due.
        return seconds >= static_cast<double>(n) * 3600.0 - 300.0;
    }
    const QDateTime local = now.toTimeZone(zone);
    // Daily and weekly runs wait for `hour` in local time, even the first run: with hour 10, 09:59
    // is not due.
    if (local.time().hour() < hour)
        return false;
    if (!lastRun)
        return true;
    // Calendar days, so a day of 23 or 25 hours is still one day.
    const qint64 days = lastRun->toTimeZone(zone).date().daysTo(local.date());
    // Whole weeks rather than n × 7 days, which cannot overflow.
    return unit == Unit::Days ? days >= n : days / 7 >= n;
}

QString Schedule::description() const
{
    const UnitRow &unitRow = row(unit);
    // With `every` of 1 the fixed phrase is used, such as "Every week"; otherwise the "%lld"
    // phrase is filled, so 3 gives "Every 3 weeks".
    const QString phrase = every == 1 ? Text::tr(unitRow.everyOne) : Text::fill(Text::tr(unitRow.everyMany), {every});
    // Hourly schedules ignore `hour`, so their description shows no time.
    if (unit == Unit::Hours)
        return phrase;
    // Padded to two digits: hour 9 gives "09:00", and the default schedule reads "Every week,
    // after 10:00".
    const QString time = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
    return Text::fill(Text::tr("%@, after %@", "How often a scheduled clean-up runs, such as Every week, after 10:00"),
                      {phrase, time});
}

QByteArray Schedule::encoded() const
{
    // The members in this order, as stored on every Mac that ran the program before.
    return QByteArrayLiteral("{\"every\":") + QByteArray::number(every) + QByteArrayLiteral(",\"unit\":\"")
        + rawValue(unit).toUtf8() + QByteArrayLiteral("\",\"hour\":") + QByteArray::number(hour)
        + QByteArrayLiteral("}");
}

std::optional<Schedule> Schedule::decoded(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<qint64> every = wholeNumber(object.value(QStringLiteral("every")));
    const QJsonValue unitValue = object.value(QStringLiteral("unit"));
    const std::optional<Unit> unit = unitValue.isString() ? unitFromRaw(unitValue.toString()) : std::nullopt;
    const std::optional<qint64> hour = wholeNumber(object.value(QStringLiteral("hour")));
    // Any member that is missing, of the wrong JSON type or fractional gives nothing, and so does
    // an unknown unit. Ranges are not checked, so hour 30 or every -2 decode as given.
    if (!every || !unit || !hour)
        return std::nullopt;
    return Schedule{*every, *unit, *hour};
}

QSet<Item> items(const Defaults &defaults)
{
    // With no stored list, the download log and thumbnails are chosen. Unknown raw texts in a
    // stored list are dropped, so a stored empty list chooses nothing.
    const QStringList raws = defaults.texts(QString::fromUtf16(Key::items))
                                 .value_or(QStringList{rawValue(Item::DownloadLog), rawValue(Item::Thumbnails)});
    QSet<Item> chosen;
    for (const QString &raw : std::as_const(raws)) {
        if (const std::optional<Item> item = itemFromRaw(raw))
            chosen.insert(*item);
    }
    return chosen;
}

void setItems(const QSet<Item> &items, Defaults &defaults, Session session)
{
    // All three setters leave the defaults untouched in a demo session.
    if (session == Session::Demo)
        return;
    QStringList raws;
    for (Item item : items)
        raws.append(rawValue(item));
    // Sorted so the stored order does not depend on QSet's iteration order.
    raws.sort();
    // No choice is kept as such: absent would mean the default items.
    defaults.setTexts(QString::fromUtf16(Key::items), raws);
}

Schedule schedule(const Defaults &defaults)
{
    const QVariant stored = defaults.value(QString::fromUtf16(Key::schedule));
    // Anything but stored bytes, or bytes that fail to decode, gives the default schedule of every
    // 1 week after 10:00.
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return Schedule::decoded(stored.toByteArray()).value_or(Schedule{});
}

void setSchedule(const Schedule &schedule, Defaults &defaults, Session session)
{
    if (session == Session::Demo)
        return;
    defaults.setValue(QString::fromUtf16(Key::schedule), schedule.encoded());
}

Keep keep(const Defaults &defaults)
{
    bool ok = false;
    const qint64 days = defaults.value(QString::fromUtf16(Key::keep)).toLongLong(&ok);
    // A missing or non-numeric value, or a day count with no Keep such as 3, gives Nothing.
    return ok ? keepFromRaw(days).value_or(Keep::Nothing) : Keep::Nothing;
}

void setKeep(Keep keep, Defaults &defaults, Session session)
{
    if (session == Session::Demo)
        return;
    // Stored as the day count, which keep reads back through keepFromRaw.
    defaults.setValue(QString::fromUtf16(Key::keep), static_cast<int>(keep));
}

std::optional<QDateTime> lastRun(const Defaults &defaults)
{
    return defaults.dateValue(QString::fromUtf16(Key::lastRun));
}

std::optional<QString> lastResult(const Defaults &defaults)
{
    const QVariant stored = defaults.value(QString::fromUtf16(Key::lastResult));
    // Only a stored string is a result; a value of any other type gives nothing.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

} // namespace ScheduledCleanup
