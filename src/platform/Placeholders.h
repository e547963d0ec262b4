#pragma once

#include <QString>
#include <QStringList>

// Fills the placeholders of a looked-up text: "%@" and "%lld" take the values in order, "%1$@" and
// "%1$lld" name their value by position, "%%" is a percent sign. Values are inserted as they are and
// never scanned again, so outside text can't act as a format. A placeholder without a value stays.
namespace Placeholders {

QString fill(const QString &format, const QStringList &values);

} // namespace Placeholders
