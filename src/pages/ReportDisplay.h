#pragma once

#include <QString>

#include <optional>

// How report paths and item texts are shown.
namespace ReportDisplay {

// `path` from "~" when it is the home folder or lies below it; otherwise unchanged.
QString displayPath(const QString &path, const QString &home);
// The same against the current user's home folder.
QString displayPath(const QString &path);

// The extension's name when an item text ends with " (every site)"; nothing otherwise.
std::optional<QString> everySiteName(const QString &text);

} // namespace ReportDisplay
