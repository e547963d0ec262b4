/*
 * Returns the argument right after the first matching option, for flags that take a value.
 */
#include "platform/CommandLine.h"

namespace CommandLine {

std::optional<QString> argumentAfter(const QStringList &arguments, QStringView option)
{
    const qsizetype at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

} // namespace CommandLine
