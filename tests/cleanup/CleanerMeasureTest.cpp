/*
 * Exercises Cleaner's measuring and lookup helpers against a throwaway home built by CleanupHome.
 * measured() receives a plan whose bytes and rows are preset, and must replace both from what is
 * actually on disk while leaving the title alone. Table-driven cases feed trash, clear-table and
 * edit-database steps and check which totals come back known, zero or unknown. Further tests pin
 * the label-to-browser parser, the sizes of the built-in lists, value equality of errors and
 * steps, and how RunningApps turns a faked ps listing into bundle identifiers through each
 * process's enclosing app bundle.
 */
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "fixtures/MacHome.h"
#include "platform/RunningApps.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace CleanupFixtures;

namespace {

// Presets bytes and rows to 99 so every case proves measured() overwrote them; a left-over 99
// fails any case that expects nullopt or a real count.
CleanupPlan plan(const QList<CleanupStep> &steps)
{
    return CleanupPlan{.title = QStringLiteral("Plan"), .steps = steps, .bytes = 99, .rows = 99};
}

} // namespace

TEST(CleanerMeasure, FillsBytesAndRowsFromTheDisk)
{
    CleanupHome fixture;
    Cleaner cleaner = fixture.cleaner();
    const QString database = fixture.path(QStringLiteral("History"));
    // The 30 rows written here are what the "tables" case expects back as its count.
    chromiumHistory(database, 30);
    const QString folder = fixture.path(QStringLiteral("Cache"));
    Fixture::writeFile(folder + QStringLiteral("/a/ten.bin"), QByteArray(10, 'x'));
    // A zero-length file, so the "empty file" case can show that nothing to free is reported as
    // unknown rather than 0.
    Fixture::writeFile(fixture.path(QStringLiteral("empty.txt")), {});

    // The edit case lists unqualified first: its table is absent from this database, so it is
    // passed over, and the expected 3 comes from first alone without second being added.
    const SQLChange first{QStringLiteral("select count(*) from urls where url like '%example.com%';"), {QStringLiteral("urls")}};
    const SQLChange second{QStringLiteral("select count(*) from visits;"), {QStringLiteral("visits")}};
    const SQLChange unqualified{QStringLiteral("select count(*) from moz_places;"), {QStringLiteral("moz_places")}};

    // One expectation per step list; nullopt means measured() must report the total as unknown.
    struct Case
    {
        const char *name;
        QList<CleanupStep> steps;
        std::optional<qint64> bytes;
        std::optional<int> rows;
    };
    // Taken from Cleaner::size rather than written as 10, because the checks at the end show size
    // reports whole 512-byte blocks on disk, not the file's length.
    const qint64 tenBytes = Cleaner::size(folder + QStringLiteral("/a/ten.bin"));
    // Absent tables and an absent database both give 0 rows, while a missing or empty file gives
    // unknown bytes; EmptyTrash adds nothing to the folder's total.
    const Case cases[] = {
        {"no steps", {}, std::nullopt, std::nullopt},
        {"missing file", {Step::Trash{fixture.path(QStringLiteral("gone"))}}, std::nullopt, std::nullopt},
        {"folder", {Step::Trash{folder}, Step::EmptyTrash{}}, tenBytes, std::nullopt},
        {"empty file", {Step::Trash{fixture.path(QStringLiteral("empty.txt"))}}, std::nullopt, std::nullopt},
        {"no listed tables", {Step::ClearTables{database, {QStringLiteral("moz_places")}}}, std::nullopt, 0},
        {"tables", {Step::ClearTables{database, {QStringLiteral("urls"), QStringLiteral("keyword_search_terms")}}}, std::nullopt, 30},
        {"first qualifying count only", {Step::EditDatabase{database, {}, {unqualified, first, second}}}, std::nullopt, 3},
        {"missing database", {Step::ClearTables{fixture.path(QStringLiteral("none")), {QStringLiteral("urls")}}}, std::nullopt, 0},
    };
    // One cleaner serves every case, so no case may depend on state left by another; the name is
    // streamed so a failure says which case broke.
    for (const Case &c : cases) {
        const CleanupPlan measured = cleaner.measured(plan(c.steps));
        EXPECT_EQ(measured.bytes, c.bytes) << c.name;
        EXPECT_EQ(measured.rows, c.rows) << c.name;
        EXPECT_EQ(measured.title, QStringLiteral("Plan"));
    }
    // These two checks keep the folder case honest: they show tenBytes is block-rounded disk usage
    // and not the byte count written.
    EXPECT_GT(tenBytes, 10);
    EXPECT_EQ(tenBytes % 512, 0);
}

TEST(CleanerMeasure, ACountThatCannotBeReadIsUnknownNotZero)
{
    CleanupHome fixture;
    Cleaner cleaner = fixture.cleaner();
    const QString database = fixture.path(QStringLiteral("History"));
    chromiumHistory(database, 5);
    const QString broken = fixture.path(QStringLiteral("Broken"));
    // Text long enough to be taken for a file, yet not a database, so opening it for a count must
    // fail.
    Fixture::writeFile(broken, "this is not a database, just text that is long enough to look like a file");

    // Three unreadable counts: a file that isn't a database, a count query that yields text, and a
    // good step followed by a failing query, which must spoil the whole total rather than leave
    // the good step's part.
    const QList<CleanupStep> unreadable[] = {
        {Step::ClearTables{broken, {QStringLiteral("urls")}}},
        {Step::EditDatabase{database, {}, {SQLChange{QStringLiteral("select 'many';"), {}}}}},
        {Step::ClearTables{database, {QStringLiteral("urls")}}, Step::EditDatabase{database, {}, {SQLChange{QStringLiteral("select nonsense;"), {}}}}},
    };
    for (const QList<CleanupStep> &steps : unreadable)
        EXPECT_EQ(cleaner.measured(plan(steps)).rows, std::nullopt);
    // A statement that yields no row gives an empty string from query().
    EXPECT_EQ(fixture.cleaner().query(database, QStringLiteral("select 1 where 0;")), QString());
}

// The cases show the rules: the name is taken before " (" or " history", an unclosed parenthesis
// still splits, and the result must be a known name exactly, so a shortened name, an empty name or
// a bare name with no suffix gives nullopt.
TEST(CleanerTables, BrowserNamesFromFindingLabels)
{
    struct Case
    {
        const char *label;
        std::optional<QString> browser;
    };
    const Case cases[] = {
        {"Brave (Default)", QStringLiteral("Brave")},
        {"Microsoft Edge (Profile 1)", QStringLiteral("Microsoft Edge")},
        {"Edge (Default)", std::nullopt},
        {"Firefox (abcd.default-release)", QStringLiteral("Firefox")},
        {"Arc (never closed", QStringLiteral("Arc")},
        {" (Default)", std::nullopt},
        {"Chrome Beta history", QStringLiteral("Chrome Beta")},
        {"Chrome history", QStringLiteral("Chrome")},
        {"Vivaldi history", QStringLiteral("Vivaldi")},
        {"Vivaldi", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Cleaner::chromiumBrowser(QString::fromLatin1(c.label)), c.browser) << c.label;
    // Counts of the built-in lists; adding or removing an entry means updating these numbers.
    EXPECT_EQ(Cleaner::browsers().size(), 18);
    EXPECT_EQ(Cleaner::chromiumTables().history.size(), 13);
    EXPECT_EQ(Cleaner::chromiumTables().downloads.size(), 3);
}

TEST(CleanerTables, ErrorsAndStepsCompareAsValues)
{
    // An empty tool message falls back to the generic description; a non-empty one is used as it
    // stands.
    EXPECT_EQ(CleanupError::tool({}).description(), QStringLiteral("The change couldn't be made."));
    EXPECT_EQ(CleanupError::tool(QStringLiteral("locked")).description(), QStringLiteral("locked"));
    const QString path = QStringLiteral("/x");
    // Steps of different kinds compare unequal even with the same path, and EditDatabase compares
    // both of its change lists.
    EXPECT_NE(CleanupStep(Step::Trash{path}), CleanupStep(Step::TrashApp{path}));
    const SQLChange a{QStringLiteral("select 1;"), {}};
    const SQLChange b{QStringLiteral("select 2;"), {}};
    EXPECT_NE(CleanupStep(Step::EditDatabase{path, {}, {a}}), CleanupStep(Step::EditDatabase{path, {}, {b}}));
    EXPECT_EQ(CleanupStep(Step::EditDatabase{path, {a}, {b}}), CleanupStep(Step::EditDatabase{path, {a}, {b}}));
}

TEST(RunningApps, ProcessesCountByTheirEnclosingBundle)
{
    FakeTools tools;
    TempHome root;
    const QString chrome = root.path(QStringLiteral("Applications/Google Chrome.app"));
    // The bundle's Info.plist is where the identifier expected below is read from.
    Fixture::writeFile(chrome + QStringLiteral("/Contents/Info.plist"),
                       MacHome::xmlPlist(QStringLiteral("<key>CFBundleIdentifier</key><string>com.google.Chrome</string>")));
    // Only the process inside the .app bundle maps to an identifier; a plain binary and a path
    // containing a space contribute nothing.
    tools.fake(Tool::Ps, QStringLiteral("/sbin/launchd\n%1/Contents/MacOS/Google Chrome\n/usr/bin/some tool\n").arg(chrome));

    EXPECT_EQ(RunningApps::bundleIDs(), QSet<QString>{QStringLiteral("com.google.Chrome")});
    // A helper nested inside another bundle resolves to the innermost .app, not the outer one.
    EXPECT_EQ(RunningApps::enclosingApp(QStringLiteral("/A.app/Contents/Frameworks/H.app/Contents/MacOS/H")),
              QStringLiteral("/A.app/Contents/Frameworks/H.app"));

    // With ps unavailable, bundleIDs() yields an empty set instead of failing.
    tools.missing(Tool::Ps);
    EXPECT_TRUE(RunningApps::bundleIDs().isEmpty());
}
