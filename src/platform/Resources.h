#pragma once

#include <QString>

#include <optional>

// The application's resources: Contents/Resources in a Mac bundle, the "resources" folder next to
// the executable in the build tree, or the install data folder once installed.
namespace Resources {

std::optional<QString> path(const QString &name);

// The folder that holds the running executable, links resolved; empty when unknown.
QString executableFolder();

} // namespace Resources
