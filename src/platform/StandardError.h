#pragma once

#include <QString>

// Writes `text` to standard error as UTF-8 in one write, at once.
void writeToStandardError(const QString &text);
