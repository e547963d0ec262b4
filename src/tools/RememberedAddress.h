#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// An e-mail address or phone number the system remembered, with the apps that did.
struct RememberedAddress
{
    QString address;
    QString name;
    QString kind;
    std::optional<QDateTime> lastUsed;
    QStringList apps;  // display names, each once, sorted

    QString id() const { return address.toLower(); }

    friend bool operator==(const RememberedAddress &, const RememberedAddress &) = default;
};
