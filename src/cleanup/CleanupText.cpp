/*
 * Translates an English message, then walks the translated text once, putting the next value in
 * place of each "%@" or "%lld"; placeholders left over once the values run out stay as written.
 */
#include "CleanupText.h"

#include <QCoreApplication>

namespace CleanupText {

QString text(const char *english, const QStringList &values)
{
    const QString format = QCoreApplication::translate("Cleaner", english);
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QStringView rest = QStringView(format).sliced(i);
        if (rest.startsWith(u"%@") && next < values.size()) {
            result += values[next++];
            ++i;
        } else if (rest.startsWith(u"%lld") && next < values.size()) {
            result += values[next++];
            // Together with the loop's increment, this steps past all four characters of "%lld".
            i += 3;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace CleanupText
