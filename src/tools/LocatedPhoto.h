#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// One photo that records where it was taken.
struct LocatedPhoto
{
    QUrl url;
    double latitude = 0;   // degrees, south negative
    double longitude = 0;  // degrees, west negative
    std::optional<QDateTime> taken;

    QString id() const { return url.toLocalFile(); }
    // Opens the map at the photo's place, named by its file name; nothing when no valid link results.
    std::optional<QUrl> mapURL() const;

    friend bool operator==(const LocatedPhoto &, const LocatedPhoto &) = default;
};
