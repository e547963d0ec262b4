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

    // The store groups and compares addresses with SQLite's lower(), which folds the ASCII letters
    // alone; folding any other letter here would join addresses the store keeps apart and match
    // nothing there.
    static QString fold(const QString &address)
    {
        QString folded = address;
        for (QChar &c : folded) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        }
        return folded;
    }

    QString id() const { return fold(address); }

    friend bool operator==(const RememberedAddress &, const RememberedAddress &) = default;
};
