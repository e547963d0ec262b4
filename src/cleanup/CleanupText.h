#pragma once

#include <QString>
#include <QStringList>

// The engine's messages: looked up by their English wording; "%@" and "%lld" take the values in
// order, and the values are never read as a format themselves.
namespace CleanupText {

QString text(const char *english, const QStringList &values = {});

} // namespace CleanupText
