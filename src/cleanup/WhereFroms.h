#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// Downloaded files that remember the addresses they came from.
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

// The files under `home` carrying a where-from attribute that the filter selects, sorted by path.
QStringList matching(const Filter &filter, const QString &home, bool spotlight);

} // namespace WhereFroms
