#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// Display names of apps that are gone, from their bundle identifiers: the built-in table, the
// names the download log recorded, or a guess from the identifier's labels.
namespace AppNames {

enum class Source { known, downloadLog, guessed };

struct Name
{
    QString name;
    Source source = Source::guessed;

    friend bool operator==(const Name &, const Name &) = default;
};

// The built-in table's rows, identifiers in the case the apps publish.
const QList<std::pair<const char *, const char *>> &knownRows();
// The table as a map; its lookup is case-sensitive.
const QHash<QString, QString> &known();

// The first of: the table (exact, then ignoring case), the download log, the guess.
Name resolve(const QString &bundleID, const QHash<QString, QString> &downloadLog);
// Lower-cased identifier -> the app name the download log recorded; empty when it can't be read.
// Reads a private copy of the log, removed before returning.
QHash<QString, QString> fromDownloadLog(const QString &home);
// A name made from the identifier's labels; never empty for a non-empty identifier.
QString guess(const QString &bundleID);
// "my-cool_app" -> "My Cool App", "iTunesHelper" -> "I Tunes Helper"; one short word in capitals.
QString words(const QString &label);

} // namespace AppNames
