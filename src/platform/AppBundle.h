#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// App bundles as the system knows them: their information property list, and the lookup of apps
// by bundle identifier.
namespace AppBundle {

// The bundle's information dictionary (Contents/Info.plist); nothing when it can't be read.
std::optional<QVariantMap> info(const QString &app);
// The bundle's identifier when the bundle states one as text.
std::optional<QString> identifier(const QString &app);

// The bundle a URL names when it is a local item whose name ends in ".app", without the "/" a
// folder's URL may end in (as the Finder gives a dragged bundle).
std::optional<QUrl> appURL(const QUrl &url);

// The identifiers of the ".app" bundles in `folders`: each walked without hidden items, never
// entering a bundle or following a link, down to `depth` levels (a folder's children are level 1).
QSet<QString> identifiersIn(const QStringList &folders, int depth);

// The application folders the system looks in: /Applications, /System/Applications,
// /System/Library/CoreServices and the home folder's Applications.
QStringList applicationFolders(const QString &home);

// Which of `bundleIDs` the system knows an app for, lower-cased; nothing when the system's
// application registry can't be asked, or a Spotlight query was cut short. The registry's own
// list decides; Spotlight, which may be off or still indexing, can only add to it.
std::optional<QSet<QString>> known(const QStringList &bundleIDs);

// Every bundle identifier the application registry lists, lower-cased; nothing when it can't be
// read or lists none (a registry always knows the system's own apps).
std::optional<QSet<QString>> registered();

} // namespace AppBundle
