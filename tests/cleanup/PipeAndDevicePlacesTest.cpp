/*
 * Parameterised tests that replace three history databases with a FIFO or with a symlink to
 * /dev/zero. The three are the first chromium profile's, the first firefox profile's and the
 * Safari history. Targeted measuring, a site clean-up and the scheduled run each run on a worker
 * and must finish within the wait. They must still clear the second chromium profile, and must
 * leave each special file in place with no backup copy. The destructor keeps opening each pipe for
 * writing until the worker ends, so a read stuck on a pipe cannot hold the test open.
 */
#include "cleanup/CleanupTarget.h"
#include "cleanup/ScheduledCleanup.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "fixtures/Printable.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What stands where a browser keeps its history database.
enum class Kind { Pipe, LinkToDevice };

// One parameter: a readable name for the test suffix, and the kind of file to place.
struct Case
{
    const char *name;
    Kind kind;
};

const Case kCases[] = {
    {"Pipe", Kind::Pipe},
    {"LinkToDevZero", Kind::LinkToDevice},
};

// The fixture builds the home, replaces the three history files, and owns the future of the worker
// job.
class PipeAndDevicePlaces : public testing::TestWithParam<Case>
{
protected:
    PipeAndDevicePlaces()
    {
        // History only, on an hourly schedule, so the scheduled run test is due at once.
        ScheduledCleanup::setItems({ScheduledCleanup::Item::BrowserHistory}, defaults, ScheduledCleanup::Session::Real);
        ScheduledCleanup::setSchedule({1, ScheduledCleanup::Unit::Hours, 0}, defaults, ScheduledCleanup::Session::Real);
        for (const QString &place : places) {
            // The database and its -wal, -shm and -journal companions are deleted, so SQLite finds
            // no sidecar next to the special file.
            for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
                QFile::remove(place + suffix);
            // The FIFO gets owner-only mode 0600. The symlink points at /dev/zero, which reads as
            // endless zero bytes.
            const bool made = GetParam().kind == Kind::Pipe
                ? ::mkfifo(QFile::encodeName(place).constData(), 0600) == 0
                : QFile::link(u"/dev/zero"_s, place);
            EXPECT_TRUE(made) << printable(place);
        }
    }

    ~PipeAndDevicePlaces() override
    {
        // Should the engine still wait on a pipe, let it go so that the test can end.
        while (!work.isFinished()) {
            for (const QString &place : places) {
                // A non-blocking write-only open of a FIFO succeeds only while a reader has it
                // open. Opening and closing it then gives that reader end-of-file.
                const int fd = ::open(QFile::encodeName(place).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            // Each pass handles pending events for at most 10 ms before trying the pipes again.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Runs `job` on a worker; false when it has not ended within the wait.
    template <class Job>
    bool completes(Job job)
    {
        // The future is kept as a member, so the destructor can still wait for it when waitFor
        // gives up.
        work = QtConcurrent::run(job);
        return waitFor([&] { return work.isFinished(); });
    }

    // The places still stand as they were made, and no backup copied them.
    void expectUntouched() const
    {
        for (const QString &place : places) {
            const QFileInfo info(place);
            if (GetParam().kind == Kind::Pipe) {
                struct stat status {};
                // lstat checks the path itself without following links, so the FIFO must still be
                // a FIFO.
                EXPECT_TRUE(::lstat(QFile::encodeName(place).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
                    << printable(place);
            } else {
                EXPECT_EQ(info.symLinkTarget(), u"/dev/zero"_s) << printable(place);
            }
        }
        // cleaner() is not const, so it is reached through a const_cast to work in this const
        // check.
        const Cleaner cleaner = const_cast<CleanupHome &>(home).cleaner();
        QStringList backedUp;
        // Every file under the backups folder is gathered, at any depth.
        for (QDirIterator it(cleaner.backups, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            backedUp.append(QFileInfo(it.next()).fileName());
        // These are the file names a backup of the three places would carry; none may appear.
        for (const QString &name : {u"Chrome Default History"_s, u"Profiles abcd1234.default-release places.sqlite"_s,
                                    u"Library Safari History.db"_s})
            EXPECT_FALSE(backedUp.contains(name)) << printable(name);
    }

    CleanupHome home;
    MacHome::Paths mac = MacHome::standard(home.home.root());
    // mac is declared before places, so the paths exist when this list is built.
    const QStringList places{mac.chromium.first().history, mac.firefox.first().places, mac.safariHistory};
    Defaults defaults{std::make_unique<QSettings>(home.path(u"defaults.ini"_s), QSettings::IniFormat)};
    QFuture<void> work;
};

// The one failure expected: the Default profile, whose history is the special file.
const QString kChromeFailure = u"Chrome (Default): The change couldn't be made."_s;

int count(const QString &database, const QString &sql)
{
    // The sqlite output is text. It is trimmed and parsed, and anything that is not a number reads
    // as 0.
    return Fixture::sqliteValue(database, sql).trimmed().toInt();
}

int exampleUrls(const QString &history)
{
    return count(history, u"SELECT count(*) FROM urls WHERE url LIKE '%example.com%';"_s);
}

int exampleCookies(const QString &cookies)
{
    return count(cookies, u"SELECT count(*) FROM cookies WHERE host_key LIKE '%example.com';"_s);
}

} // namespace

TEST_P(PipeAndDevicePlaces, TheTargetedReviewMeasuresTheOtherPlaces)
{
    Cleaner cleaner = home.cleaner();
    QList<CleanupPlan> measured;
    ASSERT_TRUE(completes([&] {
        // Plans are built for one site, and each is measured inside the worker job, so a hang
        // there also counts against the wait.
        for (const CleanupPlan &plan : cleaner.plans(CleanupTarget::Sites{{*CleanupTarget::site(u"example.com"_s)}}).plans)
            measured.append(cleaner.measured(plan));
    }));
    const auto profile1 = std::find_if(measured.cbegin(), measured.cend(),
                                       [](const CleanupPlan &plan) { return plan.title == u"Chrome (Profile 1)"_s; });
    ASSERT_NE(profile1, measured.cend());
    // Profile 1 still has a normal history, and its measured row count is positive.
    EXPECT_GT(profile1->rows.value_or(0), 0);
    expectUntouched();
}

TEST_P(PipeAndDevicePlaces, TheCleanUpClearsTheOtherPlaces)
{
    Cleaner cleaner = home.cleaner();
    Cleaner::Outcome outcome;
    ASSERT_TRUE(completes([&] {
        outcome = cleaner.perform(cleaner.plans(CleanupTarget::Sites{{*CleanupTarget::site(u"example.com"_s)}}).plans);
    }));
    // The history edit of a Chromium profile has housekeeping statements that need no table, so
    // it is tried and fails there: that plan stops before its first change.
    EXPECT_EQ(printable(outcome.failed), printable(QStringList{kChromeFailure}));
    EXPECT_TRUE(outcome.done.contains(u"Chrome (Profile 1)"_s)) << printable(outcome.done);
    EXPECT_EQ(exampleUrls(mac.chromium.at(1).history), 0);
    // The Default profile's cookies survive because its plan failed first. Profile 1's example.com
    // cookies are removed.
    EXPECT_GT(exampleCookies(mac.chromium.first().cookies), 0);
    EXPECT_EQ(exampleCookies(mac.chromium.at(1).cookies), 0);
    expectUntouched();
}

TEST_P(PipeAndDevicePlaces, TheScheduledRunEndsAndClearsTheOtherPlaces)
{
    const Cleaner cleaner = home.cleaner();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The whole headless run must end within the wait even though one history is a pipe or a
    // device.
    ASSERT_TRUE(completes([&] { ScheduledCleanup::runHeadless(cleaner, defaults, now); }));
    EXPECT_EQ(ScheduledCleanup::lastRun(defaults), now);
    EXPECT_EQ(CleanupFixtures::rows(mac.chromium.at(1).history, u"visits"_s), 0);
    const QStringList notCleaned = home.logText().split(u'\n').filter(u" not cleaned: "_s);
    // Exactly one plan is logged as not cleaned, and it is the Default profile's history.
    ASSERT_EQ(notCleaned.size(), 1) << printable(home.logText());
    EXPECT_TRUE(notCleaned.first().endsWith(u" not cleaned: Chrome (Default) history (scheduled): The change couldn't be made."_s));
    expectUntouched();
}

// Each case's name becomes the suffix of the generated test names.
INSTANTIATE_TEST_SUITE_P(AtBrowserHistories, PipeAndDevicePlaces, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });
