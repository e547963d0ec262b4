#include "WhereFroms.h"

namespace WhereFroms {

// Reading the where-from lists arrives with the targeted clean-ups; until then no file matches.
QStringList matching(const Filter &, const QString &, bool)
{
    return {};
}

} // namespace WhereFroms
