/*
 * Reads launchd jobs from their property lists, sorts them by where they lie, and builds the one
 * administrator script that removes them. read takes the job's label from the dictionary's "Label"
 * string and falls back to the file name without its extension. scopeOf and inSystemFolder judge
 * by the path alone. adminScript carries a growing set of taken names, so that items sharing a
 * file name get distinct Trash names. It chains every step into one shell line joined by "; ", so
 * a failing step does not stop the ones after it.
 */
#include "platform/LaunchItem.h"

#include "platform/AppleScript.h"
#include "platform/EnumText.h"
#include "platform/PropertyList.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFileInfo>

QString LaunchItem::rawValue(Scope scope)
{
    struct Row
    {
        Scope value;
        QLatin1StringView raw;
    };
    static constexpr Row kScopes[] = {
        {Scope::User, QLatin1StringView("user")},
        {Scope::Agent, QLatin1StringView("agent")},
        {Scope::Daemon, QLatin1StringView("daemon")},
    };
    // The table goes to EnumText::raw, which looks up the scope's stored text.
    return EnumText::raw(kScopes, scope);
}

std::optional<LaunchItem> LaunchItem::read(const QString &plist, Scope scope)
{
    const std::optional<QVariantMap> dictionary = PropertyList::readDictionary(plist);
    if (!dictionary)
        return std::nullopt;
    const QVariant label = dictionary->value(QStringLiteral("Label"));
    const QFileInfo file(plist);
    const QString name = file.fileName();
    // dot > 0 keeps a leading dot as part of the name: "com.x.agent.plist" gives "com.x.agent",
    // while ".hidden" stays ".hidden".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The Label is used only when it holds a string; a missing or non-string Label falls back to
    // the file name.
    return LaunchItem{
        plist,
        label.typeId() == QMetaType::QString ? label.toString() : (dot > 0 ? name.left(dot) : name),
        scope,
    };
}

LaunchItem::Scope LaunchItem::scopeOf(const QString &plist, const QString &home)
{
    // The added '/' keeps home "/home/u" from matching "/home/u2/x.plist".
    if (plist.startsWith(home + QLatin1Char('/')))
        return Scope::User;
    const QStringList components = plist.split(QLatin1Char('/'));
    // The second-to-last component is the parent folder, as in "/Library/LaunchDaemons/x.plist".
    // Anything else outside home is an Agent, including any other folder.
    if (components.size() >= 2 && components.at(components.size() - 2) == QLatin1String("LaunchDaemons"))
        return Scope::Daemon;
    return Scope::Agent;
}

bool LaunchItem::inSystemFolder(const QString &plist)
{
    // Relative paths and files without the .plist suffix are refused before any folder comparison.
    if (!QDir::isAbsolutePath(plist) || !plist.endsWith(QLatin1String(".plist")))
        return false;
    // The folder is everything before the last '/'. It is compared exactly, so a file in a
    // subfolder of LaunchAgents does not match.
    const QString folder = plist.left(plist.lastIndexOf(QLatin1Char('/')));
    return folder == SystemPaths::path(QStringLiteral("/Library/LaunchAgents"))
           || folder == SystemPaths::path(QStringLiteral("/Library/LaunchDaemons"));
}

namespace {

// "name.plist", then "name 2.plist", "name 3.plist" … until one is not taken.
QString freeName(const QString &name, const QSet<QString> &taken)
{
    if (!taken.contains(name))
        return name;
    // If "a.plist" is taken, the next tries are "a 2.plist", "a 3.plist" and so on. A name without
    // a dot, or whose only dot is first, gets the number at its end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n) + extension;
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

QString LaunchItem::adminScript(const QList<LaunchItem> &items, const QString &trash, const QString &user,
                                const QSet<QString> &taken)
{
    // Each chosen name joins the set, so two items both named "x.plist" become "x.plist" and "x
    // 2.plist".
    QSet<QString> names = taken;
    QStringList expressions;
    for (const LaunchItem &item : items) {
        const QString name = freeName(QFileInfo(item.plist).fileName(), names);
        names.insert(name);
        const QString destination = trash + QLatin1Char('/') + name;
        // Only daemons are booted out of the system domain. Their failure is silenced by
        // "2>/dev/null; true", so the move still runs.
        if (item.scope == Scope::Daemon)
            expressions.append(QStringLiteral("\"/bin/launchctl bootout system/\" & ") + AppleScript::quotedForm(item.label)
                               + QStringLiteral(" & \" 2>/dev/null; true\""));
        // -n: never replace what is already in the Trash; -h: change the item, not a link's target.
        expressions.append(QStringLiteral("\"/bin/mv -n \" & ") + AppleScript::quotedForm(item.plist)
                           + QStringLiteral(" & \" \" & ") + AppleScript::quotedForm(destination));
        // This runs after the move, so it acts on the file's new path in the Trash.
        expressions.append(QStringLiteral("\"/usr/sbin/chown -h \" & ") + AppleScript::quotedForm(user)
                           + QStringLiteral(" & \" \" & ") + AppleScript::quotedForm(destination));
    }
    // Each expression is an AppleScript string concatenation. Joining them with "; " gives a
    // single shell command, run once with administrator privileges.
    return QStringLiteral("do shell script ") + expressions.join(QStringLiteral(" & \"; \" & "))
           + QStringLiteral(" with administrator privileges");
}
