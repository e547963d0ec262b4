#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Extended attributes of one item, never following a link (on Linux the names live under "user.").
namespace ExtendedAttribute {

std::optional<QByteArray> read(const QString &path, const QString &name);
// True when the attribute is gone afterwards because it was removed.
bool remove(const QString &path, const QString &name);

} // namespace ExtendedAttribute
