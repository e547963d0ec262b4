#include "fixtures/ReaderCase.h"
#include "platform/AppBundle.h"
#include "platform/GuardedFile.h"
#include "platform/LaunchItem.h"
#include "platform/PropertyList.h"
#include "tools/AppNames.h"
#include "tools/RememberedAddresses.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Makes `path` hold `size` bytes, the ones past its content a hole of zeros.
void grow(const QString &path, qint64 size)
{
    if (!QFileInfo::exists(path))
        Fixture::writeFile(path, {});
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0) << path.toStdString();
}

// The bytes this thread has read from files so far; -1 where the system doesn't tell.
qint64 bytesRead()
{
    QFile io(u"/proc/thread-self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A property list naming `body`, made larger than property lists are read.
void oversizedPlist(const QString &path, const QString &body)
{
    Fixture::writeFile(path, MacHome::xmlPlist(body));
    grow(path, PropertyList::kLargestDictionary + 1);
}

const QString kDownloadLog = u"/Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2"_s;

// Readers with a bound: `arrange` puts a file over the bound where each reads, made larger by a
// hole so that it takes no disk.
QList<ReaderCase> cases()
{
    return {
        {"a preference file",
         [](const QString &home) { grow(home + u"/prefs.js"_s, GuardedFile::kSmallFile + 1); },
         [](const QString &home) {
             return GuardedFile::read(home + u"/prefs.js"_s) ? u"read"_s : u"refused"_s;
         },
         u"refused"_s},
        {"an app's Info.plist",
         [](const QString &home) {
             oversizedPlist(home + u"/Big.app/Contents/Info.plist"_s,
                            u"<key>CFBundleIdentifier</key><string>org.big</string>"_s);
         },
         [](const QString &home) { return AppBundle::identifier(home + u"/Big.app"_s).value_or(u"none"_s); },
         u"none"_s},
        {"a launch item",
         [](const QString &home) {
             oversizedPlist(home + u"/Library/LaunchAgents/org.big.plist"_s, u"<key>Label</key><string>org.big</string>"_s);
         },
         [](const QString &home) {
             const auto item = LaunchItem::read(home + u"/Library/LaunchAgents/org.big.plist"_s, LaunchItem::Scope::User);
             return item ? item->label : u"none"_s;
         },
         u"none"_s},
        {"the download log, copied to be read",
         [](const QString &home) {
             ReaderFiles::downloadLog(home + kDownloadLog);
             grow(home + kDownloadLog, GuardedFile::kLargestCopy + 1);
         },
         [](const QString &home) { return QStringList(AppNames::fromDownloadLog(home).values()).join(u", "_s); },
         u""_s},
        {"the remembered addresses, their companion counted",
         [](const QString &home) {
             const QString store = home + u"/"_s + QString::fromLatin1(RememberedAddresses::kStore);
             ReaderFiles::rememberedAddresses(store);
             // Each file alone is within the bound; together they are not.
             grow(store + u"-wal"_s, GuardedFile::kLargestCopy - QFileInfo(store).size() + 1);
         },
         [](const QString &home) { return RememberedAddresses::read(home) ? u"read"_s : u"unreadable"_s; },
         u"unreadable"_s},
    };
}

} // namespace

// A file larger than its reader's bound, which another account or a runaway app can leave, is
// refused as soon as its size is known: nothing of it is read or copied.
TEST(FileBounds, AFileOverItsBoundIsRefusedWithoutBeingRead)
{
    for (const ReaderCase &c : cases()) {
        SCOPED_TRACE(c.name);
        TempHome home;
        c.arrange(home.root());
        const qint64 before = bytesRead();
        EXPECT_EQ(c.answer(home.root()).toStdString(), c.expected.toStdString());
        if (before >= 0) {
            EXPECT_LT(bytesRead() - before, qint64(1024) * 1024) << "read what it refused";
        }
    }
}

// Right at the bound a file is still read.
TEST(FileBounds, AFileAtItsBoundStillReads)
{
    TempHome home;
    const QString info = home.path(u"Big.app/Contents/Info.plist"_s);
    QByteArray plist = MacHome::xmlPlist(u"<key>CFBundleIdentifier</key><string>org.big</string>"_s);
    plist.append(QByteArray(PropertyList::kLargestDictionary - plist.size(), ' '));
    Fixture::writeFile(info, plist);
    EXPECT_EQ(AppBundle::identifier(home.path(u"Big.app"_s)).value_or(u"none"_s), u"org.big"_s);
}
