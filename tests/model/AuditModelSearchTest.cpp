/*
 * Tests the search side of AuditModel. Each fixture writes a shell script that prints JSON records
 * and points AuditRunner at it. A test then sets search text, starts a search and waits until the
 * task has finished and the model no longer reports searching. The cases cover how terms reach the
 * script, how results fold into sections with dates per item, stopping part way, refusals to start
 * and a script that does not exist. They also cover handing ticked sites to the quick clean-up
 * review. The last test runs the bundled script against a built Mac-like home and checks that the
 * clean-up deletes only the ticked sites' history.
 */
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A search script: records its arguments in "$WORK/args", then prints one place with a dated
// web result and a file result; while "$WORK/hold" exists it waits before its last place.
const QString kScript = uR"(
printf '%s\n' "$@" > "$WORK/args"
printf '%s\n' '{"t":"section","title":"Browsing history"}'
printf '%s\n' '{"t":"row","label":"Chrome (Default) history","value":"1 match","status":"found"}'
printf '%s\n' '{"t":"item","count":"2024-02-29","text":"Example https://www.example.com/a"}'
printf '%s\n' "{\"t\":\"item\",\"count\":\"\",\"text\":\"notes.txt\",\"path\":\"$HOME/notes.txt\"}"
while [ -e "$WORK/hold" ]; do sleep 0.05; done
printf '%s\n' '{"t":"section","title":"Downloads"}'
printf '%s\n' '{"t":"row","label":"Recorded downloads","value":"0","status":"missing"}'
printf '%s\n' '{"t":"done","needFullDiskAccess":true}'
)"_s;

class AuditModelSearch : public testing::Test
{
protected:
    // Fields are built in declaration order, so dir exists before settings uses its path, and
    // settings is moved into defaults before model takes defaults; reordering the fields would
    // break this chain.
    AuditModelSearch()
        : settings(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)),
          defaults(std::move(settings)), model(defaults)
    {
        // The script's file result points at this file; the first test expects that item to get a
        // date too, although the script gives it an empty count.
        Fixture::writeFile(home.path(u"notes.txt"_s), "x");
        const QString path = dir.filePath(u"mac-cairn-watch.sh"_s);
        // The WORK line comes before the script body, so the script writes "args" into, and
        // watches "hold" in, this test's own folder.
        Fixture::writeFile(path, u"WORK='%1'\n"_s.arg(dir.path()).toUtf8() + kScript.toUtf8());
        AuditRunner::setScriptOverride(path);
    }
    ~AuditModelSearch() override { AuditRunner::setScriptOverride({}); }

    // The script writes one argument per line, so splitting on newlines and dropping empty pieces
    // gives the argument list back; an unreadable file gives an empty list.
    QStringList arguments() const
    {
        QFile file(dir.filePath(u"args"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    // A search counts as ended only when a task exists, that task has finished and isSearching is
    // false; all three must hold.
    bool searchEnded() { return model.searchTask() && model.searchTask()->isFinished() && !model.isSearching(); }

    TempHome home;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    Defaults defaults;
    AuditModel model;
};

TEST_F(AuditModelSearch, ARunFoldsThePlacesDatesTheItemsAndKeepsTheAccessFlag)
{
    // The text is split at the comma, trimmed and lowercased into two terms, which reach the
    // script joined by a comma as the single argument after "-search".
    model.setSearchText(u"Example.com, -rf"_s);
    model.setSearchFilter({u"Downloads"_s, SearchFilter::Period::week});
    model.setSearchSiteSelection({u"old.org"_s});
    model.setSearchError(u"earlier"_s);
    model.startSearch();
    ASSERT_TRUE(waitFor([this] { return searchEnded(); }));

    // Both terms go as one argument after the mode; "-rf" is a term, never an option.
    EXPECT_EQ(arguments(), (QStringList{u"-json"_s, u"-search"_s, u"example.com,-rf"_s}));
    EXPECT_EQ(model.searchedTerms(), (QStringList{u"example.com"_s, u"-rf"_s}));
    // Starting a search resets the filter, the ticked sites and the earlier error, so the values
    // set above must all be back at their defaults.
    EXPECT_EQ(model.searchFilter(), SearchFilter{});
    EXPECT_TRUE(model.searchSiteSelection().isEmpty());
    EXPECT_FALSE(model.searchError());
    // The script's done record asks for Full Disk Access, and the model keeps that flag after the
    // run.
    EXPECT_TRUE(model.needsFullDiskAccess());
    EXPECT_TRUE(model.searchStep().isEmpty());
    ASSERT_EQ(model.searchSections().size(), 2);
    const QList<ReportItem> &items = model.searchSections().first().findings.first().items;
    ASSERT_EQ(items.size(), 2);
    // The web item's count field is read as a date at the start of that day; the file item still
    // gets an entry of its own.
    EXPECT_EQ(model.searchDates().value(items.at(0).id()), QDate(2024, 2, 29).startOfDay());
    EXPECT_TRUE(model.searchDates().contains(items.at(1).id()));
    // Nothing of a search reaches the audit's report.
    EXPECT_TRUE(model.sections().isEmpty());
}

TEST_F(AuditModelSearch, StoppingKeepsWhatArrivedWithTheStopMessage)
{
    // With "hold" present, the script stops after its first place and prints nothing more until
    // the file is removed.
    Fixture::writeFile(dir.filePath(u"hold"_s), "");
    model.setSearchText(u"example"_s);
    model.startSearch();
    // The first place with both its results, which the script prints before it holds.
    ASSERT_TRUE(waitFor([this] {
        const auto &sections = model.searchSections();
        return sections.size() == 1
            && std::accumulate(sections.front().findings.cbegin(), sections.front().findings.cend(), qsizetype(0),
                               [](qsizetype sum, const Finding &finding) { return sum + finding.items.size(); })
            == 2;
    }));
    // Cancelling a copy of the task's future cancels the shared task, so the model ends the search
    // with its stop message and keeps the one place and its two dates.
    QFuture<void>(*model.searchTask()).cancel();
    ASSERT_TRUE(waitFor([this] { return searchEnded(); }));
    EXPECT_EQ(model.searchError(), u"Search stopped. The results so far are shown."_s);
    EXPECT_EQ(model.searchSections().size(), 1);
    EXPECT_EQ(model.searchDates().size(), 2);
    EXPECT_TRUE(model.searchStep().isEmpty());
}

TEST_F(AuditModelSearch, NothingStartsWithoutTermsInDemoModeOrWhileSearching)
{
    // Empty text yields no terms, and so do text of blank pieces and single characters, so neither
    // start makes a task.
    for (const QString &text : {u""_s, u"a,b,\n,é"_s}) {
        model.setSearchText(text);
        model.startSearch();
        EXPECT_FALSE(model.searchTask()) << text.toStdString();
    }
    model.setSearchText(u"example"_s);
    model.setDemo(DemoData{});
    model.startSearch();
    EXPECT_FALSE(model.searchTask());
    model.setDemo(std::nullopt);

    // "hold" keeps the first search running, so the second start meets a search in progress; the
    // signal count shows that only one task was made.
    Fixture::writeFile(dir.filePath(u"hold"_s), "");
    int tasks = 0;
    QObject::connect(&model, &AuditModel::searchTaskChanged, [&tasks] { ++tasks; });
    model.startSearch();
    ASSERT_TRUE(waitFor([this] { return model.isSearching(); }));
    model.startSearch();
    EXPECT_EQ(tasks, 1);
    // Removing "hold" lets the script finish, so the test does not end with a search still
    // running.
    QFile::remove(dir.filePath(u"hold"_s));
    ASSERT_TRUE(waitFor([this] { return searchEnded(); }));
}

TEST_F(AuditModelSearch, AMissingScriptEndsTheSearchWithItsMessage)
{
    // The override names a path inside a folder that does not exist, so the run fails before any
    // record arrives.
    AuditRunner::setScriptOverride(dir.filePath(u"nowhere/mac-cairn-watch.sh"_s));
    model.setSearchText(u"example"_s);
    model.startSearch();
    ASSERT_TRUE(waitFor([this] { return searchEnded(); }));
    ASSERT_TRUE(model.searchError());
    // The failure sets an error of its own, distinct from the stop message, and publishes no
    // sections.
    EXPECT_NE(*model.searchError(), u"Search stopped. The results so far are shown."_s);
    EXPECT_TRUE(model.searchSections().isEmpty());
}

TEST_F(AuditModelSearch, TickedSitesGoSortedToTheQuickCleanReview)
{
    // Nothing ticked: not even the page changes.
    model.setSelection(u"search"_s);
    // With no site ticked, the review does nothing at all, so the selected page stays on search.
    model.reviewForgetSearchSites();
    EXPECT_EQ(model.selection(), u"search"_s);

    // In demo mode a review only reports its nothing-found text, which names the sites.
    model.setDemo(DemoData{});
    model.setSearchSiteSelection({u"example.com"_s});
    model.reviewForgetSearchSites();
    EXPECT_EQ(model.selection(), u"quick-clean"_s);
    EXPECT_EQ(model.errorMessage(), u"Nothing from example.com for Vellumark to clear."_s);
    model.setSearchSiteSelection({u"trip-notes.org"_s, u"example.com"_s});
    model.reviewForgetSearchSites();
    EXPECT_EQ(model.errorMessage(), u"Nothing from those sites for Vellumark to clear."_s);
    EXPECT_EQ(model.searchSiteSelection().size(), 2);
}

// The whole road on the Mac-like home: search two sites, tick both, clear them everywhere.
TEST(AuditModelSearchHome, TickedSitesFoundBySearchAreClearedAndNothingElse)
{
    TempHome home;
    // The data folder is pointed inside the temporary home, so nothing the run reads or writes
    // through that variable leaves the test's home.
    qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
    FakeTools tools;
    tools.fake(Tool::Ps);
    MacHome::Options options;
    // An extra site is added to the built home as a control: its history must survive the clean-up
    // of the two searched sites.
    options.sites.append({u"keep.net"_s, u"Keep"_s});
    const MacHome::Paths paths = MacHome::build(home.root(), options);
    // This test uses the real bundled script instead of a written one.
    AuditRunner::setScriptOverride(QStringLiteral(VELLUMARK_RESOURCES "/mac-cairn-watch.sh"));
    QTemporaryDir dir;
    Defaults defaults(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat));
    AuditModel model(defaults, Cleaner::forHome(home.root()));

    model.setSearchText(u"example.com, trip-notes.org"_s);
    model.startSearch();
    ASSERT_TRUE(waitFor([&] { return model.searchTask() && model.searchTask()->isFinished() && !model.isSearching(); }));
    QSet<QString> sites;
    qsizetype dated = 0;
    QStringList places;
    for (const ReportSection &section : model.searchSections()) {
        for (const Finding &finding : section.findings) {
            // Only found findings count as places; within them, each dated item adds to "dated"
            // and each item for which SearchFilter::site gives a host adds that host.
            if (finding.status != FindingStatus::found)
                continue;
            places.append(section.title);
            for (const ReportItem &item : finding.items) {
                dated += model.searchDates().contains(item.id()) ? 1 : 0;
                if (const std::optional<QString> site = SearchFilter::site(item))
                    sites.insert(*site);
            }
        }
    }
    EXPECT_TRUE(places.contains(u"Browsing history"_s));
    EXPECT_TRUE(places.contains(u"Downloads"_s));
    EXPECT_GT(dated, 0);
    // Every web result offers its own host; the two searched sites are among them.
    EXPECT_TRUE(sites.contains(u"example.com"_s));
    EXPECT_TRUE(sites.contains(u"trip-notes.org"_s));
    EXPECT_FALSE(sites.contains(u"keep.net"_s));

    const QString history = paths.chromium.first().history;
    // Counts the rows in the first Chromium profile's urls table whose url contains the host,
    // using a LIKE pattern built around it.
    const auto visitsOf = [&history](const QString &host) {
        return Fixture::sqliteValue(history, u"SELECT count(*) FROM urls WHERE url LIKE '%%1%';"_s.arg(host)).toInt();
    };
    ASSERT_GT(visitsOf(u"keep.net"_s), 0);
    // The control site's visit count is taken before the clean-up so that it can be compared
    // afterwards.
    const int kept = visitsOf(u"keep.net"_s);

    // The sites are ticked out of order; the review sorts them before building its plans.
    model.setSearchSiteSelection({u"trip-notes.org"_s, u"example.com"_s});
    model.reviewForgetSearchSites();
    ASSERT_TRUE(waitFor([&] { return model.cleanupReview().has_value(); }));
    EXPECT_EQ(model.selection(), u"quick-clean"_s);
    // Every plan the review offered is carried out.
    model.performCleanup(model.cleanupReview()->plans);
    ASSERT_TRUE(waitFor([&] { return model.cleanupOutcome() && !model.isCleaning() && !model.isRunning(); }));

    EXPECT_EQ(visitsOf(u"example.com"_s), 0);
    EXPECT_EQ(visitsOf(u"trip-notes.org"_s), 0);
    EXPECT_EQ(visitsOf(u"keep.net"_s), kept);
    // The rows are deleted without damaging the SQLite file, which SQLite's own integrity check
    // confirms.
    EXPECT_EQ(Fixture::sqliteValue(history, u"PRAGMA integrity_check;"_s), u"ok"_s);
    // The override is cleared so that later tests use the default script again.
    AuditRunner::setScriptOverride({});
}

} // namespace
