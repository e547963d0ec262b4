#pragma once

#include "cleanup/CleanupTarget.h"
#include "cleanup/SQLChange.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The statements of targeted and scheduled clean-ups: pure text builders that never open a
// database. Sites come in only as Site values, and are quoted all the same.
namespace SQL {

// What one database step removes (`changes`, in order) and how it counts (the first `count`
// query whose tables all exist).
struct Edit
{
    QList<SQLChange> changes{};
    QList<SQLChange> count{};

    friend bool operator==(const Edit &, const Edit &) = default;
};

// A text as an SQL string literal: between single quotes, each quote doubled.
QString quoted(const QString &text);

// Chromium time: microseconds since 1601-01-01 UTC.
qint64 chromiumTime(const QDateTime &date);
// The download log's time: seconds since 2001-01-01 UTC, in fixed notation ("725760000.0").
QString downloadLogTime(const QDateTime &date);

// The address in `column` is an http(s) address on the site or one of its subdomains.
QString onSite(const QString &column, const Site &site);
QString onSite(const QString &column, const QList<Site> &sites);

Edit chromiumHistory(const CleanupTarget &target);
// `columns` are those the database's downloads table has; without them the statements are those
// of the newest layout. A condition on a column the table lacks is left out (none left matches
// nothing), and the oldest layout's times, in seconds since 1970, are compared as such.
Edit chromiumDownloads(const CleanupTarget &target, const std::optional<QSet<QString>> &columns = std::nullopt);
Edit chromiumFavicons(const CleanupTarget &target);
Edit chromiumCookies(const CleanupTarget &target);
Edit downloadLog(const CleanupTarget &target);

} // namespace SQL
