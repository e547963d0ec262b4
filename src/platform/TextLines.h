#pragma once

#include <QString>
#include <QStringList>

// Tool output cut into lines at every kind of line break (LF, VT, FF, CR, CR LF, NEL, LS, PS);
// empty lines are dropped.
namespace TextLines {

QStringList split(const QString &text);

} // namespace TextLines
