#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Reads XML and binary property lists into Qt values: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, data QByteArray, dates QDateTime (UTC), numbers and Booleans
// their Qt counterparts.
namespace PropertyList {

// Larger than any app's Info.plist or any launch job's property list: a larger one, which another
// account can place, is refused before it is read.
inline constexpr qint64 kLargestDictionary = qint64(4) * 1024 * 1024;

std::optional<QVariant> parse(const QByteArray &bytes);
// The top-level dictionary of the file, or nothing when it cannot be read, holds more than
// kLargestDictionary bytes or is no dictionary.
std::optional<QVariantMap> readDictionary(const QString &path);

} // namespace PropertyList
