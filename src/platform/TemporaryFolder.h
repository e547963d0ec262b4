#pragma once

#include <QString>

// A folder of the temporary folder that only this user can open, for private copies of files
// another process holds open. It goes with everything in it when the object leaves scope, and at
// the latest when the application quits: a worker stuck while it holds one never gets to remove it.
class TemporaryFolder
{
public:
    // Named `prefix` and a fresh UUID.
    explicit TemporaryFolder(const QString &prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // False when the folder could not be made, or the application is quitting.
    bool made() const { return m_made; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + u'/' + name; }

    // Removes every folder still held and makes no more; the application's last act on its way out.
    static void removeAll();

private:
    QString m_path;
    bool m_made = false;
};
