/*
 * Checks that every reader of small files in the home folder, app bundles or cleanup logs counts a
 * named pipe (FIFO) in a file's place as unreadable at once, without blocking, and still reads the
 * plain file beside it. `readers()` lists the cases, each with an `arrange` step that lays out the
 * pipe and the plain file, an `answer` step and the expected answer. The test arranges each case
 * in its own numbered home and runs every answer on its own pool thread. It then waits until every
 * answer is in. Any thread that is still stuck is freed by `releasePipes`, so the test always ends
 * and reports which cases blocked.
 */
#include "audit/AuditHistory.h"
#include "cleanup/Cleaner.h"
#include "cleanup/EditorTraces.h"
#include "cleanup/ScheduledCleanup.h"
#include "cleanup/SecureSites.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/PhotoFixtures.h"
#include "fixtures/ReaderCase.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/AppBundle.h"
#include "platform/RunningApps.h"
#include "platform/SystemPaths.h"
#include "tools/AppNames.h"
#include "tools/AppRemoval.h"
#include "tools/PhotoLocations.h"
#include "tools/PrivacySettings.h"
#include "tools/RememberedAddresses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One reader of files under the home folder or inside an app bundle: `arrange` puts a pipe where it
// reads and a plain file beside it; `expected` is the answer for what it can't read, and for the
// plain file beside.
using Reader = ReaderCase;

// Creates the parent folders first, because `mkfifo` does not. The pipe is made with mode 0600,
// and a failure stops the calling case.
void pipe(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

QByteArray plist(const QString &body)
{
    return MacHome::xmlPlist(body);
}

// A bundle is only an Info.plist with the given `CFBundleIdentifier`, which is enough for the
// readers under test.
void app(const QString &bundle, const QString &id)
{
    Fixture::writeFile(bundle + u"/Contents/Info.plist"_s,
                       plist(u"<key>CFBundleIdentifier</key><string>%1</string>"_s.arg(id)));
}

// Sorts before joining, so answers do not depend on directory or thread order.
QString sorted(QStringList texts)
{
    texts.sort();
    return texts.join(u", "_s);
}

QString names(const QList<QUrl> &urls)
{
    QStringList list;
    for (const QUrl &url : urls)
        list.append(url.fileName());
    return sorted(list);
}

// Gives "no row" when the setting is missing, so a missing row fails the comparison visibly
// instead of crashing.
QString state(const QList<PrivacySetting> &rows, const QString &id)
{
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const PrivacySetting &setting) { return setting.id == id; });
    return row == rows.cend() ? u"no row"_s : row->state.text;
}

const QString kDownloadLog = u"Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2"_s;
const QString kFirefoxProfiles = u"Library/Application Support/Firefox/Profiles/"_s;

// How many entries of example.com go from the list in the folders Pipe and Real.
QString forgotten(const QString &home, const QString &name, SecureSites::Format format, bool dryRun)
{
    const auto forget = [&](const QString &folder) {
        const auto result = SecureSites::forget({u"example.com"_s}, home + folder + name, format, {}, dryRun);
        // Any result that is not a count is shown as "error", the expected answer for the pipe.
        return std::holds_alternative<int>(result) ? QString::number(std::get<int>(result)) : u"error"_s;
    };
    return forget(u"/Pipe/"_s) + u" / "_s + forget(u"/Real/"_s);
}

// The `%1` placeholder takes the Chrome hash of example.com; the "kept" entry stays, so the plain
// list counts 1 entry forgotten.
const QString kChromeList = uR"({"sts":[{"host":"%1"},{"host":"kept"}],"version":2})"_s;

// The engine whose clean-up log is a pipe (folder Pipe) or a plain file (folder Real).
Cleaner engine(const QString &home, const QString &folder)
{
    return Cleaner::forHome(home + folder);
}

// Puts the pipe exactly where the Pipe engine writes its log.
void pipeAtLog(const QString &home)
{
    pipe(engine(home, u"/Pipe"_s).log);
}

// The plain log's lines without their time stamps.
QString logged(const QString &home)
{
    QFile file(engine(home, u"/Real"_s).log);
    if (!file.open(QIODevice::ReadOnly))
        return u"no log"_s;
    // The multiline pattern removes, at each line start, the first run of non-space characters
    // ending in "Z" plus one space, which is where the time stamp sits.
    return QString::fromUtf8(file.readAll()).remove(QRegularExpression(u"^\\S+Z "_s, QRegularExpression::MultilineOption));
}

QString cleanUp(const QString &home, const QString &folder)
{
    // Runs one plan titled "Tidy" and lists the titles reported as done.
    return engine(home, folder).perform({CleanupPlan{.title = u"Tidy"_s}}).done.join(u", "_s);
}

QList<Reader> readers()
{
    return {
        {"an app's Info.plist (choosing an app to remove)",
         [](const QString &home) {
             pipe(home + u"/Pipe.app/Contents/Info.plist"_s);
             app(home + u"/Real.app"_s, u"org.real.app"_s);
         },
         [](const QString &home) {
             // `value_or("none")` turns the pipe bundle's missing identifier into a visible
             // answer.
             return AppBundle::identifier(home + u"/Pipe.app"_s).value_or(u"none"_s) + u" / "_s
                    + AppBundle::identifier(home + u"/Real.app"_s).value_or(u"none"_s);
         },
         u"none / org.real.app"_s},
        {"the installed apps",
         [](const QString &home) {
             pipe(home + u"/Applications/Pipe.app/Contents/Info.plist"_s);
             app(home + u"/Applications/Real.app"_s, u"org.real.app"_s);
         },
         [](const QString &home) { return names(AppRemoval::installedApps(home)); },
         u"Real.app"_s},
        {"the running apps",
         [](const QString &home) {
             // The Pipe app is running too, according to the faked `ps`, but only the Real app's
             // identifier can be read.
             pipe(home + u"/Applications/Pipe.app/Contents/Info.plist"_s);
             app(home + u"/Applications/Real.app"_s, u"org.real.app"_s);
         },
         [](const QString &) { return sorted(RunningApps::bundleIDs().values()); },
         u"org.real.app"_s},
        {"the launch agents of an app to remove",
         [](const QString &home) {
             app(home + u"/Applications/Real.app"_s, u"org.real.app"_s);
             // The pipe's name starts with the app's identifier, so it is a candidate launch agent
             // and must be passed over.
             pipe(home + u"/Library/LaunchAgents/org.real.app.pipe.plist"_s);
             Fixture::writeFile(home + u"/Library/LaunchAgents/org.real.app.helper.plist"_s,
                                plist(u"<key>Label</key><string>org.real.app.helper</string>"_s));
         },
         [](const QString &home) {
             const std::optional<AppRemoval> removal =
                 AppRemoval::find(QUrl::fromLocalFile(home + u"/Applications/Real.app"_s), home, home + u"/System Library"_s);
             QStringList labels;
             for (const LaunchItem &item : removal ? removal->launchItems : QList<LaunchItem>())
                 labels.append(item.label);
             return removal ? sorted(labels) : u"no removal"_s;
         },
         u"org.real.app.helper"_s},
        {"a Chromium-family secure-site list (measured)",
         [](const QString &home) {
             pipe(home + u"/Pipe/TransportSecurity"_s);
             // Measured as a dry run, the plain list reports 1 entry to forget.
             Fixture::writeFile(home + u"/Real/TransportSecurity"_s,
                                kChromeList.arg(*SecureSites::chromeHash(u"example.com"_s)).toUtf8());
         },
         [](const QString &home) { return forgotten(home, u"TransportSecurity"_s, SecureSites::Format::Chrome, true); },
         u"error / 1"_s},
        {"a Firefox secure-site list (cleared)",
         [](const QString &home) {
             pipe(home + u"/Pipe/SiteSecurityServiceState.txt"_s);
             Fixture::writeFile(home + u"/Real/SiteSecurityServiceState.txt"_s, "example.com:HSTS\tx\nother.org:HSTS\ty\n");
         },
         [](const QString &home) {
             return forgotten(home, u"SiteSecurityServiceState.txt"_s, SecureSites::Format::Firefox, false);
         },
         u"error / 1"_s},
        {"the download log (names of removed apps)",
         [](const QString &home) {
             pipe(home + u"/"_s + kDownloadLog);
             ReaderFiles::downloadLog(home + u"/beside/"_s + kDownloadLog);
         },
         [](const QString &home) {
             const auto read = [](const QString &from) { return sorted(AppNames::fromDownloadLog(from).values()); };
             // The pipe sits at the home's own download log, so that read gives the empty
             // brackets.
             return u"["_s + read(home) + u"] / "_s + read(home + u"/beside"_s);
         },
         u"[] / Faded Viewer"_s},
        {"the remembered addresses' companion files",
         [](const QString &home) {
             const QString store = home + u"/"_s + QString::fromLatin1(RememberedAddresses::kStore);
             ReaderFiles::rememberedAddresses(store);
             // Only the companion files are pipes; the store itself must still be read.
             pipe(store + u"-wal"_s);
             pipe(store + u"-shm"_s);
         },
         [](const QString &home) {
             const std::optional<QList<RememberedAddress>> read = RememberedAddresses::read(home);
             QStringList ids;
             for (const RememberedAddress &address : read.value_or(QList<RememberedAddress>()))
                 ids.append(address.id());
             return read ? sorted(ids) : u"unreadable"_s;
         },
         u"ann@example.com"_s},
        {"an editor's workspace.json",
         [](const QString &home) {
             pipe(home + u"/workspaceStorage/pipe/workspace.json"_s);
             // Points at a folder that does not exist, so this workspace counts as a gone project;
             // the pipe workspace must not appear.
             Fixture::writeFile(home + u"/workspaceStorage/gone/workspace.json"_s,
                                "{\"folder\":\"" + QUrl::fromLocalFile(home + u"/deleted"_s).toEncoded() + "\"}");
         },
         [](const QString &home) {
             QStringList gone;
             for (const QString &folder : EditorTraces::goneProjects(home + u"/workspaceStorage"_s))
                 gone.append(QFileInfo(folder).fileName());
             return sorted(gone);
         },
         u"gone"_s},
        {"photos in the everyday folders",
         [](const QString &home) {
             pipe(home + u"/Downloads/pipe.jpg"_s);
             PhotoFixtures::write(home + u"/Pictures/tram.jpg"_s, PhotoFixtures::at(38.7107, -9.1364));
         },
         [](const QString &home) {
             QStringList found;
             // Spotlight is asked for, but `mdfind` is marked missing by the test, so this goes
             // through the walk, which must step over the pipe named like a photo.
             for (const LocatedPhoto &photo : PhotoLocations::find(home, true))
                 found.append(photo.url.fileName());
             return sorted(found);
         },
         u"tram.jpg"_s},
        {"a photo to copy without its location",
         [](const QString &home) {
             pipe(home + u"/Downloads/pipe.jpg"_s);
             PhotoFixtures::write(home + u"/Pictures/tram.jpg"_s, PhotoFixtures::at(38.7107, -9.1364));
             QDir().mkpath(home + u"/Copies"_s);
         },
         [](const QString &home) {
             const auto copied = [&](const QString &photo) {
                 const auto result = PhotoLocations::copyWithoutLocation(photo, home + u"/Copies"_s);
                 return std::holds_alternative<QString>(result) ? QFileInfo(std::get<QString>(result)).fileName()
                                                                : std::get<PhotoLocations::CopyError>(result).message();
             };
             // The pipe gives the same "couldn't be read" message as any non-image.
             return copied(home + u"/Downloads/pipe.jpg"_s) + u" / "_s + copied(home + u"/Pictures/tram.jpg"_s);
         },
         u"pipe.jpg couldn't be read as an image. / tram.jpg"_s},
        {"Firefox's and Safari's preferences (privacy settings)",
         [](const QString &home) {
             pipe(home + u"/"_s + kFirefoxProfiles + u"pipe.default/prefs.js"_s);
             Fixture::writeFile(home + u"/"_s + kFirefoxProfiles + u"real.default/prefs.js"_s,
                                "user_pref(\"privacy.sanitize.sanitizeOnShutdown\", true);\n");
             // With Safari's folder present but its plist a pipe, Safari's row reports that Full
             // Disk Access is needed.
             QDir().mkpath(home + u"/Library/Safari"_s);
             pipe(home + u"/Library/Containers/com.apple.Safari/Data/Library/Preferences/com.apple.Safari.plist"_s);
         },
         [](const QString &) {
             const QList<PrivacySetting> rows = PrivacySettings::read(PrivacySettingsSource::live());
             return state(rows, u"firefox"_s) + u" / "_s + state(rows, u"safari"_s);
         },
         u"Cleared when Firefox closes / Needs Full Disk Access to read"_s},
        {"the clean-up log (a clean-up's lines)",
         pipeAtLog,
         [](const QString &home) {
             const QString throughPipe = cleanUp(home, u"/Pipe"_s);
             const QString beside = cleanUp(home, u"/Real"_s);
             // Both clean-ups report "Tidy" as done, but only the plain log gains a line.
             return throughPipe + u" / "_s + beside + u" / "_s + logged(home);
         },
         u"Tidy / Tidy / cleaned: Tidy\n"_s},
        {"the clean-up log (a clean-up's lines) with a reader at the pipe",
         pipeAtLog,
         [](const QString &home) {
             // Opening a non-blocking reader first gives the pipe a reader, so a writer could open
             // it; nothing may be written through it all the same.
             const int reader = ::open(QFile::encodeName(engine(home, u"/Pipe"_s).log).constData(), O_RDONLY | O_NONBLOCK);
             const QString done = cleanUp(home, u"/Pipe"_s);
             char line[256];
             const ssize_t through = ::read(reader, line, sizeof line);
             ::close(reader);
             // `through` is the byte count read, so only what actually arrived is decoded.
             return done + u" / "_s + (through > 0 ? QString::fromUtf8(line, through) : u"nothing through the pipe"_s);
         },
         u"Tidy / nothing through the pipe"_s},
        {"the clean-up log (the scheduled run's notes)",
         pipeAtLog,
         [](const QString &home) {
             ScheduledCleanup::recordNote(engine(home, u"/Pipe"_s), u"note"_s);
             ScheduledCleanup::recordNote(engine(home, u"/Real"_s), u"note"_s);
             // Only the plain log records the note.
             return logged(home);
         },
         u"note\n"_s},
        {"the clean-up log (the scheduled run's check)",
         pipeAtLog,
         [](const QString &home) {
             const auto writable = [&](const QString &folder) {
                 return ScheduledCleanup::canWriteLog(engine(home, folder)) ? u"writable"_s : u"not writable"_s;
             };
             return writable(u"/Pipe"_s) + u" / "_s + writable(u"/Real"_s);
         },
         u"not writable / writable"_s},
        {"the newest audit summary",
         [](const QString &home) {
             AuditSummary summary;
             summary.date = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
             // The same summary is saved in both folders; 20 is passed as the last argument in
             // both calls.
             AuditHistory::save(summary, home + u"/Audits"_s, 20);
             AuditHistory::save(summary, home + u"/Beside"_s, 20);
             // The pipe is named with a later time stamp than the saved summary, so it is the
             // newest entry. `latest` then gives "none" rather than the older summary.
             pipe(home + u"/Audits/2026-03-02T09-00-00Z.json"_s);
         },
         [](const QString &home) {
             const auto latest = [](const QString &folder) {
                 const std::optional<AuditSummary> summary = AuditHistory::latest(folder);
                 return summary ? AuditSummary::timeStamp(summary->date) : u"none"_s;
             };
             return latest(home + u"/Audits"_s) + u" / "_s + latest(home + u"/Beside"_s);
         },
         u"none / 2026-03-01T09:00:00Z"_s},
    };
}

// Lets whatever still waits on a pipe under `folder` go, by opening each for writing and for
// reading. The reading ends stay open in `readers` until the writers are done, so that a writer
// let go never writes into a pipe without a reader.
void releasePipes(const QString &folder, QList<int> &readers)
{
    // `QDir::System` is needed for the listing to include FIFOs.
    QDirIterator entries(folder, QDir::System | QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat info {};
        // `lstat` does not follow links, so only real pipes are touched.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode)) {
            // A non-blocking open for writing succeeds only while someone reads. Closing it at
            // once gives a blocked reader end-of-file.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            // A non-blocking open for reading lets a writer blocked in `open` go on; it is kept
            // open so that writer has a reader while it writes.
            if (const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK); reader >= 0)
                readers.append(reader);
        }
    }
}

} // namespace

// Another account can put a pipe where a reader expects a small file; each reader counts it as a
// file it can't read, at once, and still reads the plain file beside it.
TEST(PipeReaders, APipeCountsAsUnreadableAndThePlainFileBesideItStillReads)
{
    TempHome home;
    QTemporaryDir systemRoot;
    // Points system-wide paths at an empty temporary folder for the length of the test; it is
    // reset at the end.
    SystemPaths::setRootForTesting(systemRoot.path());
    FakeTools tools;
    // Marks `mdfind`, `defaults` and `fdesetup` as missing, so no reader reaches outside the
    // temporary folders through them.
    tools.missing(Tool::Mdfind);
    tools.missing(Tool::Defaults);
    tools.missing(Tool::Fdesetup);
    const QList<Reader> cases = readers();
    // Each case in a home of its own; ps lists the apps of the running-apps case.
    QStringList homes;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        homes.append(home.path(QString::number(i)));
        QDir().mkpath(homes.last());
    }
    // Finds the running-apps case by name, so the faked `ps` lists the apps in that case's home.
    const qsizetype running = std::distance(
        cases.begin(), std::find_if(cases.begin(), cases.end(), [](const Reader &r) { return QByteArray(r.name) == "the running apps"; }));
    tools.fake(Tool::Ps, u"/sbin/launchd\n%1/Applications/Pipe.app/Contents/MacOS/Pipe\n%1/Applications/Real.app/Contents/MacOS/Real\n"_s
                             .arg(homes.at(running)));

    QMutex lock;
    // Stays empty for each case still stuck on its pipe; guarded by `lock`, because pool threads
    // write it while the main thread polls.
    QList<std::optional<QString>> answers(cases.size());
    const auto answered = [&](qsizetype i) {
        const QMutexLocker locked(&lock);
        return answers.at(i);
    };
    QThreadPool pool;
    // One thread for each case, so a case blocked on a pipe never delays the others.
    pool.setMaxThreadCount(int(cases.size()));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // The privacy settings read the home folder of the process.
        const QString caseHome = QByteArray(cases[i].name).startsWith("Firefox") ? home.root() : homes.at(i);
        // Arranged on the main thread before the case's answer is started.
        cases[i].arrange(caseHome);
        (void)QtConcurrent::run(&pool, [&, i, caseHome] {
            const QString answer = cases[i].answer(caseHome);
            const QMutexLocker locked(&lock);
            answers[i] = answer;
        });
    }
    // `allReturned` is false if some case was still stuck when `waitFor` gave up.
    const bool allReturned = waitFor([&] {
        for (qsizetype i = 0; i < cases.size(); ++i) {
            if (!answered(i))
                return false;
        }
        return true;
    });
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::optional<QString> answer = answered(i);
        EXPECT_TRUE(answer.has_value()) << "still waiting on the pipe";
        if (answer) {
            EXPECT_EQ(answer->toStdString(), cases[i].expected.toStdString());
        }
    }
    // Lets a reader or writer that waits on its pipe go, so that the test can end.
    QList<int> readers;
    // Releases the pipes every 10 ms until the pool finishes; skipped when every case already
    // answered.
    while (!allReturned && !pool.waitForDone(10))
        releasePipes(home.root(), readers);
    pool.waitForDone();
    // The reading ends opened by `releasePipes` are closed only after every writer has finished.
    for (const int reader : std::as_const(readers))
        ::close(reader);
    SystemPaths::setRootForTesting({});
}
