/*
 * Scans the format once, copying plain text and replacing each recognised placeholder with a
 * value. readToken measures one placeholder and reports its explicit position, if it has one.
 * Placeholders without a position take values from a running counter, which positioned ones leave
 * untouched.
 */
#include "Placeholders.h"

namespace {

struct Token
{
    qsizetype length = 0;  // 0: not a placeholder
    qsizetype position = -1;  // 0-based value index; -1: the next one in order
};

// Reads a placeholder starting at `at`, which holds '%'.
Token readToken(const QString &format, qsizetype at)
{
    qsizetype i = at + 1;
    qsizetype position = -1;
    qsizetype digitsEnd = i;
    while (digitsEnd < format.size() && format.at(digitsEnd).isDigit())
        ++digitsEnd;
    // In "%2$@" the digits "2" followed by '$' give position 1, and reading resumes after the '$'.
    // Digits without a '$', as in "%5@", are no position, and the conversion check then fails.
    if (digitsEnd > i && digitsEnd < format.size() && format.at(digitsEnd) == QLatin1Char('$')) {
        position = format.mid(i, digitsEnd - i).toLongLong() - 1;
        i = digitsEnd + 1;
    }
    const QStringView rest = QStringView(format).mid(i);
    // The length runs from '%' through the conversion: "%1$lld" is 6 and "%@" is 2.
    for (const QLatin1StringView conversion : {QLatin1StringView("@"), QLatin1StringView("lld")}) {
        if (rest.startsWith(conversion))
            return {i + conversion.size() - at, position};
    }
    return {};
}

} // namespace

namespace Placeholders {

QString fill(const QString &format, const QStringList &values)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            result.append(c);
            continue;
        }
        // "%%" emits one '%' and skips the second, so it never starts a placeholder.
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            result.append(c);
            ++i;
            continue;
        }
        const Token token = readToken(format, i);
        if (token.length == 0) {
            result.append(c);
            continue;
        }
        // "%@ %1$@ %@" with values ["a", "b"] gives "a a b".
        const qsizetype index = token.position >= 0 ? token.position : next++;
        if (index < values.size())
            result.append(values.at(index));
        else
            result.append(QStringView(format).mid(i, token.length));
        // Minus one because the loop's ++i also advances.
        i += token.length - 1;
    }
    return result;
}

} // namespace Placeholders
