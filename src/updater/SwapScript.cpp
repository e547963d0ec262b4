/*
 * Builds the swap script as sh text, one command per line. Every path is placed inside double
 * quotes after escaping.
 */
#include "updater/SwapScript.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace SwapScript {

// Backslash, double quote, dollar and backtick are the characters sh treats specially inside
// double quotes, so each gets a backslash. For example, a$b`c becomes a\$b\`c.
QString escaped(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

QString text(qint64 pid, const Paths &paths)
{
    // kill -0 sends no signal and only tests whether the process exists. Each mv exits on failure,
    // so the later steps run only after both moves succeed.
    return QStringList{
        u"#!/bin/sh"_s,
        u"while kill -0 "_s + QString::number(pid) + u" 2>/dev/null; do sleep 0.2; done"_s,
        u"OLD=\""_s + escaped(paths.installed) + u'"',
        u"NEW=\""_s + escaped(paths.fresh) + u'"',
        u"mv \"$OLD\" \""_s + escaped(paths.trash) + u"/Vellumark $(date +%Y%m%d-%H%M%S).app\" || exit 1"_s,
        u"mv \"$NEW\" \"$OLD\" || exit 1"_s,
        u"open \"$OLD\""_s,
        u"rm -rf \""_s + escaped(paths.work) + u'"',
    }.join(u'\n');
}

} // namespace SwapScript
