#include "platform/Defaults.h"

#include <QSettings>

Defaults::Defaults(std::unique_ptr<QSettings> store)
    : m_store(std::move(store))
{
}

Defaults::~Defaults() = default;

Defaults &Defaults::standard()
{
    // On a Mac this is the preferences domain com.pellowin.vellumark.
    static Defaults instance(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                         QStringLiteral("pellowin"),
                                                         QStringLiteral("vellumark")));
    return instance;
}

QVariant Defaults::value(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    const auto found = m_volatile.constFind(key);
    if (found != m_volatile.constEnd())
        return *found;
    return m_store->value(key);
}

bool Defaults::contains(const QString &key) const
{
    return value(key).isValid();
}

bool Defaults::boolValue(const QString &key) const
{
    return value(key).toBool();
}

std::optional<QDateTime> Defaults::dateValue(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = stored.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QStringList> Defaults::texts(const QString &key) const
{
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::QStringList:
        return stored.toStringList();
    case QMetaType::QString: {
        // A store without a plist's arrays gives a list of one back as its text, and setTexts
        // keeps an empty list as an empty text.
        const QString text = stored.toString();
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    case QMetaType::QVariantList: {
        QStringList texts;
        for (const QVariant &element : stored.toList()) {
            if (element.typeId() != QMetaType::QString)
                return std::nullopt;
            texts.append(element.toString());
        }
        return texts;
    }
    default:
        return std::nullopt;
    }
}

bool Defaults::setTexts(const QString &key, const QStringList &texts)
{
    // An empty list would be stored as no value at all, which reads back as absent.
    return setValue(key, texts.isEmpty() ? QVariant(QString()) : QVariant(texts));
}

bool Defaults::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_lock);
    m_store->setValue(key, value);
    // A headless run ends the process right after writing; nothing may wait for a later flush.
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

void Defaults::remove(const QString &key)
{
    QMutexLocker locker(&m_lock);
    m_store->remove(key);
    m_store->sync();
}

void Defaults::setVolatileValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_lock);
    m_volatile.insert(key, value);
}
