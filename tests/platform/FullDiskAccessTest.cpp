#include "platform/FullDiskAccess.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A system root of the test's own, so the probe never looks at the real one.
class FullDiskAccessTest : public testing::Test
{
protected:
    void SetUp() override { SystemPaths::setRootForTesting(m_root.path()); }
    void TearDown() override { SystemPaths::setRootForTesting({}); }

    QString privacyFolder() const { return QFileInfo(FullDiskAccess::probeFile()).path(); }

    QTemporaryDir m_root;
};

TEST_F(FullDiskAccessTest, NoPrivacyDatabaseFolderCountsAsGranted)
{
    EXPECT_TRUE(FullDiskAccess::probeFile().startsWith(m_root.path()));
    EXPECT_TRUE(FullDiskAccess::isGranted());
}

TEST_F(FullDiskAccessTest, ReadableDatabaseIsGranted)
{
    ASSERT_TRUE(QDir().mkpath(privacyFolder()));
    QFile database(FullDiskAccess::probeFile());
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    EXPECT_TRUE(FullDiskAccess::isGranted());
}

TEST_F(FullDiskAccessTest, DatabaseThatWontOpenIsNotGranted)
{
    // The folder is there but the file can't be opened: refused, or absent.
    ASSERT_TRUE(QDir().mkpath(privacyFolder()));
    EXPECT_FALSE(FullDiskAccess::isGranted());

    // Something that no one, root included, can open as a file for reading.
    ASSERT_TRUE(QDir().mkpath(FullDiskAccess::probeFile()));
    EXPECT_FALSE(FullDiskAccess::isGranted());

    // Access withdrawn and given back while running: each read probes again.
    ASSERT_TRUE(QDir().rmdir(FullDiskAccess::probeFile()));
    QFile database(FullDiskAccess::probeFile());
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    EXPECT_TRUE(FullDiskAccess::isGranted());
}

} // namespace
