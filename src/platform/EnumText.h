#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>

// Tables that pair an enum's values with the words they are stored and shown as: any range of
// rows with a `value` member and a QLatin1StringView `raw` member, in the order the values are
// listed in.
namespace EnumText {

template <typename Rows>
using ValueOf = std::remove_cvref_t<decltype(std::cbegin(std::declval<const Rows &>())->value)>;

// The row of `value`; every value has its row.
template <typename Rows>
const auto &row(const Rows &rows, ValueOf<Rows> value)
{
    return *std::find_if(std::cbegin(rows), std::cend(rows), [&](const auto &each) { return each.value == value; });
}

template <typename Rows>
QString raw(const Rows &rows, ValueOf<Rows> value)
{
    return QString(row(rows, value).raw);
}

// Exactly one of the words gives its value; any other text gives nothing.
template <typename Rows>
std::optional<ValueOf<Rows>> fromRaw(const Rows &rows, const QString &raw)
{
    for (const auto &each : rows) {
        if (raw == each.raw)
            return each.value;
    }
    return std::nullopt;
}

// Every value, in the table's order.
template <typename Rows>
QList<ValueOf<Rows>> values(const Rows &rows)
{
    QList<ValueOf<Rows>> all;
    for (const auto &each : rows)
        all.append(each.value);
    return all;
}

} // namespace EnumText
