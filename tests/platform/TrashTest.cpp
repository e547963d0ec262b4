/*
 * Checks moving files and folders into the home's freedesktop-style Trash: the item goes under
 * files, and a .trashinfo record goes under info. The fixture clears XDG_DATA_HOME and runs each
 * test from an empty working folder, restoring both afterwards. That way a relative path or a
 * stray write would show up in that folder.
 */
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Makes the parent folders first; ASSERT_TRUE returns from this function if the file can't be
// opened.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty string when the file can't be read, so a comparison fails instead of the test
// stopping.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A home without .local/share, entered from a working folder of its own that must stay empty.
class TrashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        m_dataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousFolder);
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_dataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString home() const { return homeDir.path(); }
    QStringList workEntries() const
    {
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir homeDir;
    QTemporaryDir work;

private:
    QString m_previousFolder;
    QByteArray m_dataHome;
    bool m_hadDataHome = false;
};

TEST_F(TrashTest, ItemsGoToTheTrashInsideTheHomeMadeWhereMissing)
{
    const QString trash = home() + QStringLiteral("/.local/share/Trash");
    // With XDG_DATA_HOME unset, the Trash sits at .local/share/Trash in the home, which the test
    // home doesn't have yet.
    ASSERT_EQ(Trash::homeTrash(home()), trash);
    const QString file = home() + QStringLiteral("/Library/Caches/old cache.db");
    const QString folder = home() + QStringLiteral("/Library/Saved Application State/com.example.savedState");
    writeFile(file, "cache");
    writeFile(folder + QStringLiteral("/window.plist"));

    for (const QString &item : {file, folder})
        EXPECT_EQ(Trash::moveToHomeTrash(item, home()), std::nullopt) << item.toStdString();

    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readFile(trash + QStringLiteral("/files/old cache.db")), QStringLiteral("cache"));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/com.example.savedState/window.plist")));
    const QString info = readFile(trash + QStringLiteral("/info/old cache.db.trashinfo"));
    // The Path line is percent-encoded, so the space in old cache.db becomes %20, and the
    // DeletionDate line must parse as an ISO date.
    EXPECT_TRUE(info.startsWith(QStringLiteral("[Trash Info]\nPath=") + home()
                                + QStringLiteral("/Library/Caches/old%20cache.db\nDeletionDate=")))
        << info.toStdString();
    EXPECT_TRUE(QDateTime::fromString(info.section(QStringLiteral("DeletionDate="), 1).trimmed(), Qt::ISODate).isValid());
    // The mask covers the group and other permission bits, so each Trash folder made must be open
    // to its owner only.
    for (const QString &part : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        EXPECT_EQ(QFileInfo(part).permissions() & 0x0077, 0) << part.toStdString() << " is the user's alone";
    EXPECT_TRUE(workEntries().isEmpty()) << workEntries().join(u',').toStdString();

    // The same name again gets a name of its own; nothing in the Trash is replaced.
    writeFile(file, "newer");
    EXPECT_EQ(Trash::moveToHomeTrash(file, home()), std::nullopt);
    EXPECT_EQ(readFile(trash + QStringLiteral("/files/old cache.db")), QStringLiteral("cache"));
    // A second old cache.db is stored as old cache.db.2, and its record is named after that new
    // name.
    EXPECT_EQ(readFile(trash + QStringLiteral("/files/old cache.db.2")), QStringLiteral("newer"));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/old cache.db.2.trashinfo")));
}

TEST_F(TrashTest, WhatCannotArriveFailsTheMove)
{
    const QString trash = Trash::homeTrash(home());
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"nothing there", home() + QStringLiteral("/gone.txt")},
        {"a relative path", QStringLiteral("relative.txt")},
        {"the Trash itself", trash},
    };
    // relative.txt exists in the working folder, so its case fails only because relative paths are
    // refused. The file must still be there afterwards, and nothing else may appear.
    writeFile(work.filePath(QStringLiteral("relative.txt")));
    for (const auto &c : cases) {
        const std::optional<QString> failure = Trash::moveToHomeTrash(c.path, home());
        ASSERT_TRUE(failure) << c.name;
        EXPECT_TRUE(failure->endsWith(QStringLiteral(" couldn't be moved to the Trash."))) << c.name;
    }
    EXPECT_TRUE(QFileInfo::exists(work.filePath(QStringLiteral("relative.txt"))));
    EXPECT_EQ(workEntries(), QStringList{QStringLiteral("relative.txt")});
}

TEST_F(TrashTest, TheDataHomeCountsOnlyInsideTheHome)
{
    const QTemporaryDir elsewhere;
    const struct
    {
        QString dataHome;
        QString trash;
    } cases[] = {
        {home() + QStringLiteral("/data"), home() + QStringLiteral("/data/Trash")},
        {elsewhere.path(), home() + QStringLiteral("/.local/share/Trash")},
        {QStringLiteral("relative/data"), home() + QStringLiteral("/.local/share/Trash")},
    };
    // XDG_DATA_HOME is used only when it is an absolute path inside the home; a folder elsewhere
    // or a relative path falls back to .local/share. TearDown puts the variable back afterwards.
    for (const auto &c : cases) {
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        EXPECT_EQ(Trash::homeTrash(home()), c.trash) << c.dataHome.toStdString();
    }
}

} // namespace
