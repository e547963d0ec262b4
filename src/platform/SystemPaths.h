#pragma once

#include <QString>

// Paths outside the home folder (/Library, /Applications, /System …). Built here only, so that
// tests can move the root to a folder of their own.
namespace SystemPaths {

// `absolute` starts with "/"; the result is that path under the current root.
QString path(const QString &absolute);

// Test code only: an empty root restores "/".
void setRootForTesting(const QString &root);

} // namespace SystemPaths
