#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Reads XML and binary property lists into Qt values: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, data QByteArray, dates QDateTime (UTC), numbers and Booleans
// their Qt counterparts.
namespace PropertyList {

std::optional<QVariant> parse(const QByteArray &bytes);
// The top-level dictionary of the file, or nothing when it cannot be read or is no dictionary.
std::optional<QVariantMap> readDictionary(const QString &path);

} // namespace PropertyList
