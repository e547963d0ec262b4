/*
 * Splits text at every kind of line break, matching CR LF first as one break and dropping empty
 * lines.
 */
#include "platform/TextLines.h"

#include <QRegularExpression>

namespace TextLines {

QStringList split(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

} // namespace TextLines
