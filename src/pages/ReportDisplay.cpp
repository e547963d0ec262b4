/*
 * Formats report texts for display: paths at or below a home folder are shown from "~", and item
 * texts that end with the every-site marker yield the name before it.
 */
#include "pages/ReportDisplay.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ReportDisplay {

QString displayPath(const QString &path, const QString &home)
{
    QString folder = home;
    // Trailing slashes are trimmed but a lone "/" is kept: "/Users/me/" becomes "/Users/me". An
    // empty or root home shortens nothing.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty() || folder == u"/"_s)
        return path;
    if (path == folder)
        return u"~"_s;
    // A plain prefix would shorten "/Users/alice" against the home "/Users/al".
    if (path.startsWith(folder + u'/'))
        return u"~"_s + path.sliced(folder.size());
    return path;
}

QString displayPath(const QString &path)
{
    return displayPath(path, QDir::homePath());
}

std::optional<QString> everySiteName(const QString &text)
{
    static const QString marker = u" (every site)"_s;
    if (!text.endsWith(marker))
        return std::nullopt;
    // "Sample Blocker (every site)" gives "Sample Blocker".
    return text.chopped(marker.size());
}

} // namespace ReportDisplay
