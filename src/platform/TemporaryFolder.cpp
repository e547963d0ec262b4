#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QMutex>
#include <QSet>
#include <QUuid>

namespace {

// The folders held now, and whether the application has removed them on its way out. The lock is
// held while a folder is made or removed, so a folder is never made once they are gone.
struct Held
{
    QMutex lock;
    QSet<QString> folders;
    bool closed = false;
};

Held &held()
{
    static Held instance;
    return instance;
}

} // namespace

TemporaryFolder::TemporaryFolder(const QString &prefix)
    : m_path(QDir::temp().filePath(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    Held &all = held();
    const QMutexLocker locker(&all.lock);
    if (all.closed)
        return;
    m_made = QDir().mkdir(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (m_made)
        all.folders.insert(m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    if (!m_made)
        return;
    Held &all = held();
    const QMutexLocker locker(&all.lock);
    if (all.folders.remove(m_path))
        QDir(m_path).removeRecursively();
}

void TemporaryFolder::removeAll()
{
    Held &all = held();
    const QMutexLocker locker(&all.lock);
    all.closed = true;
    for (const QString &folder : std::as_const(all.folders))
        QDir(folder).removeRecursively();
    all.folders.clear();
}
