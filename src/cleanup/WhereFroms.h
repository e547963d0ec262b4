#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Downloaded files that remember the addresses they came from ("Where from" in Get Info).
namespace WhereFroms {

struct Sites
{
    QStringList sites{};  // host names
    friend bool operator==(const Sites &, const Sites &) = default;
};
struct Since
{
    QDateTime date{};     // files created at or after it
    friend bool operator==(const Since &, const Since &) = default;
};
struct All
{
    friend bool operator==(const All &, const All &) = default;
};

using Filter = std::variant<Sites, Since, All>;

// The extended attribute that holds the addresses.
QString attributeName();

// The files under `home` carrying the attribute, sorted by path: what Spotlight reports (when
// `spotlight`), plus a walk of Downloads, Desktop and Documents that stays out of packages.
QStringList files(const QString &home, bool spotlight);

// The file's addresses in stored order; nothing when it has no readable attribute, an empty
// list when the attribute is not a property-list array of texts. Links are not followed.
std::optional<QStringList> addresses(const QString &file);

// files() restricted to what the filter selects, in the same order.
QStringList matching(const Filter &filter, const QString &home, bool spotlight);

} // namespace WhereFroms
