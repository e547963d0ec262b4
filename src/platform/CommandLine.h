#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace CommandLine {

// The argument right after the first `option`; nothing when the option is absent or last.
std::optional<QString> argumentAfter(const QStringList &arguments, QStringView option);

} // namespace CommandLine
