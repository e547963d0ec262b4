#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

// The user defaults: a persistent store (the application's preferences domain on a Mac) under an
// in-memory volatile layer standing for the argument domain. A volatile value wins over the stored
// one and is never written. Every user-defaults key goes through here. Safe from any thread.
class Defaults
{
public:
    explicit Defaults(std::unique_ptr<QSettings> store);
    ~Defaults();
    Defaults(const Defaults &) = delete;
    Defaults &operator=(const Defaults &) = delete;

    // The application's own store, made on first use.
    static Defaults &standard();

    // Invalid when the key holds nothing in either layer.
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // False when absent.
    bool boolValue(const QString &key) const;
    // Nothing when absent or when the value is not a date.
    std::optional<QDateTime> dateValue(const QString &key) const;
    // A list of texts as setTexts wrote it; nothing when absent or when the value is no list of
    // texts. A list holding only an empty text reads back empty.
    std::optional<QStringList> texts(const QString &key) const;

    // Written to the store at once; false when the store could not be written.
    bool setValue(const QString &key, const QVariant &value);
    // Every list-valued key is written here, so that it reads back through texts() in a new
    // process as it was, whatever the store makes of a list of none or one.
    bool setTexts(const QString &key, const QStringList &texts);
    void remove(const QString &key);

    // The volatile layer: holds for the life of this process only.
    void setVolatileValue(const QString &key, const QVariant &value);

private:
    mutable QMutex m_lock;
    std::unique_ptr<QSettings> m_store;
    QVariantMap m_volatile;
};
