/*
 * Supplies fixed demo values shaped like the real tools' results: remembered addresses, hand-over
 * statuses for three steps, and photos with coordinates. The address table is built once and
 * shared, while the statuses and photos are built fresh on each call.
 */
#include "tools/DemoTables.h"

#include "demo/DemoData.h"
#include "platform/Text.h"

#include <QUrl>

namespace DemoTables {

namespace {

using namespace Qt::StringLiterals;

// The rows hold plain literals so the table can be constexpr. photos() turns each row into a
// LocatedPhoto, using DemoData::day for the date.
struct PhotoRow
{
    const char *path;
    double latitude;
    double longitude;
    int year, month, day;
};

// The rows are listed newest first, and photos() keeps that order.
constexpr PhotoRow photoRows[] = {
    {"Downloads/IMG_4021.HEIC", 51.5007, -0.1246, 2026, 9, 28},
    {"Desktop/garden party.jpg", 51.4613, -0.3037, 2026, 7, 5},
    {"Documents/Trips/Lisbon/tram.jpeg", 38.711, -9.1366, 2025, 5, 17},
    {"Documents/Trips/Lisbon/sunset.HEIC", 38.6916, -9.216, 2025, 5, 16},
    {"Pictures/Exports/first day at school.jpg", 51.5205, -0.088, 2024, 9, 4},
    {"Downloads/IMG_1187.jpg", 53.4808, -2.2426, 2024, 2, 22},
};

} // namespace

const QList<RememberedAddress> &addresses()
{
    static const QList<RememberedAddress> table = {
        {u"nora.quill@example.com"_s, u"Nora Quill"_s, u"email"_s, DemoData::day(2026, 10, 12), {u"Mail"_s}},
        {u"+44 7700 900142"_s, {}, u"phone"_s, DemoData::day(2026, 10, 3), {u"Messages"_s}},
        {u"stays@bookings.example.net"_s, u"Bookings"_s, u"email"_s, DemoData::day(2026, 6, 19), {u"Mail"_s}},
        {u"tomas.brell@example.org"_s, u"Tomas Brell"_s, u"email"_s, DemoData::day(2025, 9, 2),
         {u"Mail"_s, u"Messages"_s}},
        {u"orders@shop.example.com"_s, {}, u"email"_s, DemoData::day(2025, 2, 11), {u"Mail"_s}},
        {u"ines.varga@example.net"_s, u"Ines Varga"_s, u"email"_s, DemoData::day(2024, 8, 30), {u"Mail"_s}},
        {u"+44 7700 900587"_s, {}, u"phone"_s, DemoData::day(2024, 3, 7), {u"Messages"_s}},
    };
    return table;
}

// The keys are the three step ids that HandOver::statuses also reports: icloud, bluetooth and
// backup. The texts are translated on each call.
QMap<QString, HandOverStatus> handOver()
{
    return {
        {u"icloud"_s, {HandOverStatus::Kind::done, Text::tr("Signed out")}},
        {u"bluetooth"_s, {HandOverStatus::Kind::toDo, Text::fill(Text::tr("%lld paired"), {qint64(2)})}},
        {u"backup"_s, {HandOverStatus::Kind::note, Text::tr("Backup disk set up; check the last backup finished")}},
    };
}

QList<LocatedPhoto> photos()
{
    QList<LocatedPhoto> list;
    for (const PhotoRow &row : photoRows) {
        // Each relative path is joined to /Users/demo/ to make a local file URL.
        list.append({QUrl::fromLocalFile(u"/Users/demo/"_s + QString::fromUtf8(row.path)), row.latitude,
                     row.longitude, DemoData::day(row.year, row.month, row.day)});
    }
    return list;
}

} // namespace DemoTables
