/*
 * Turns typed or pasted text into a `Site` whose host holds only safe characters, and lists the
 * hosts of sites.
 */
#include "cleanup/CleanupTarget.h"

#include <algorithm>

namespace {

constexpr qsizetype maxHostLength = 253;

bool isHostCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-';
}

} // namespace

std::optional<Site> CleanupTarget::site(const QString &text)
{
    QString host = text.trimmed().toLower();
    if (const qsizetype scheme = host.indexOf(u"://"); scheme >= 0)
        host = host.sliced(scheme + 3);
    for (qsizetype i = 0; i < host.size(); ++i) {
        const QChar c = host.at(i);
        if (c == u'/' || c == u'?' || c == u'#' || c == u':') {
            host.truncate(i);
            break;
        }
    }
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    // "localhost" has no dot, and ".a.com", "a..com" and any non-ASCII letter also fail.
    if (host.size() > maxHostLength || !host.contains(u'.') || host.startsWith(u'.') || host.endsWith(u'.')
        || host.contains(u"..") || !std::all_of(host.cbegin(), host.cend(), isHostCharacter))
        return std::nullopt;
    return Site(host);
}

QStringList hosts(const QList<Site> &sites)
{
    QStringList names;
    names.reserve(sites.size());
    for (const Site &site : sites)
        names.append(site.host());
    return names;
}
