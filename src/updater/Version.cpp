#include "updater/Version.h"

#include <QList>

namespace {

// Each piece's leading run of numeric characters read as an ASCII integer; 0 when the run is empty
// or doesn't read (digits of another script, a fraction, a value too large).
QList<qint64> parts(const QString &text)
{
    QList<qint64> values;
    for (const QStringView piece : QStringView(text).split(u'.', Qt::SkipEmptyParts)) {
        qsizetype run = 0;
        while (run < piece.size() && piece.at(run).isNumber())
            ++run;
        bool ok = false;
        const qint64 value = piece.first(run).toLongLong(&ok, 10);
        values.append(ok ? value : 0);
    }
    return values;
}

} // namespace

namespace Version {

bool isNewer(const QString &candidate, const QString &current)
{
    const QList<qint64> a = parts(candidate);
    const QList<qint64> b = parts(current);
    for (qsizetype at = 0; at < std::max(a.size(), b.size()); ++at) {
        const qint64 mine = at < a.size() ? a.at(at) : 0;
        const qint64 theirs = at < b.size() ? b.at(at) : 0;
        if (mine != theirs)
            return mine > theirs;
    }
    return false;
}

} // namespace Version
