/*
 * Drives Cleaner::run one step at a time against FakeTools. FakeTools' fake, fakeScript and
 * missing calls set how each command-line tool answers, and its calls list records the arguments
 * each tool received. A run's result is empty on success, so EXPECT_FALSE marks a step that
 * succeeded, and failureText turns a failure into its description. The tests check that setting
 * and process steps ignore tool errors and that other steps report the tool's own message. They
 * also check that AppleScript steps pass exact sources, and that snapshot, Wi-Fi, app and
 * launch-item steps confirm their result by listing again or by checking the disk. Tests that
 * touch system folders point SystemPaths at a temporary root and clear it at the end.
 */
#include "platform/AppleScript.h"
#include "fakes/FakeTools.h"
#include "fixtures/CleanupFixtures.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Passed as the stamp argument to every run in this file; no test here checks what the step does
// with it.
const QString kStamp = QStringLiteral("2026-03-01T09:05:07Z");

// Turns a run's result into comparable text: the failure's description, or the marker "<done>"
// when the run succeeded. An unexpected success then shows up as a readable mismatch instead of a
// crash on an empty result.
QString failureText(const CleanupFailure &failure)
{
    return failure ? failure->description() : QStringLiteral("<done>");
}

// Builds the argument list osascript receives for one source: the -e option followed by the source
// text. This matches what FakeTools records.
QStringList script(const QString &source)
{
    return {QStringLiteral("-e"), source};
}

// Each test gets a fresh home, fresh tool fakes and a Cleaner built from that home, so recorded
// calls never leak between tests.
struct StepsTest : testing::Test
{
    CleanupHome fixture;
    FakeTools tools;
    // Members are built in declaration order, so fixture already exists when cleaner() is called
    // here; moving this member above fixture would call it on an unbuilt object.
    Cleaner cleaner = fixture.cleaner();
};

} // namespace

TEST_F(StepsTest, SettingsAndProcessesIgnoreTheirToolsFailures)
{
    // Both tools exit with status 1 and an error message, yet each step below must still report
    // success.
    tools.fake(Tool::Defaults, {}, 1, QStringLiteral("Domain (com.apple.finder) not found."));
    tools.fake(Tool::Killall, {}, 1, QStringLiteral("No matching processes belonging to you were found"));

    EXPECT_FALSE(cleaner.run(Step::DeleteSetting{QStringLiteral("com.apple.finder"), QStringLiteral("FXRecentFolders")}, kStamp));
    EXPECT_FALSE(cleaner.run(Step::RestartProcess{QStringLiteral("Finder")}, kStamp));
    // Still reported as success, although the expected killall calls show it is never passed on.
    EXPECT_FALSE(cleaner.run(Step::RestartProcess{QStringLiteral("-9")}, kStamp));

    // Exactly one defaults call, in the order delete, domain, key.
    const QList<QStringList> defaults{{QStringLiteral("delete"), QStringLiteral("com.apple.finder"), QStringLiteral("FXRecentFolders")}};
    EXPECT_EQ(tools.calls(Tool::Defaults), defaults);
    // A name that reads as an option never reaches killall.
    EXPECT_EQ(tools.calls(Tool::Killall), QList<QStringList>{{QStringLiteral("Finder")}});
}

TEST_F(StepsTest, ToolFailuresCarryTheToolsOwnText)
{
    // The leading spaces and trailing newline of the error stream are trimmed off the failure
    // text.
    tools.fake(Tool::Qlmanage, {}, 1, QStringLiteral("  qlmanage: cache reset refused\n"));
    EXPECT_EQ(failureText(cleaner.run(Step::ResetThumbnails{}, kStamp)), QStringLiteral("qlmanage: cache reset refused"));
    // ResetThumbnails runs qlmanage with -r cache and nothing else.
    EXPECT_EQ(tools.calls(Tool::Qlmanage), (QList<QStringList>{{QStringLiteral("-r"), QStringLiteral("cache")}}));

    // A non-zero exit with an empty error stream falls back to a generic message.
    tools.fake(Tool::Qlmanage, {}, 3);
    EXPECT_EQ(failureText(cleaner.run(Step::ResetThumbnails{}, kStamp)), QStringLiteral("The change couldn't be made."));

    // With the tool absent, the step still fails; only the presence of a failure is checked, not
    // its text.
    tools.missing(Tool::Qlmanage);
    EXPECT_TRUE(cleaner.run(Step::ResetThumbnails{}, kStamp).has_value());
}

TEST_F(StepsTest, AppleScriptStepsRunTheirExactSourceAndFailWithItsMessage)
{
    struct Case
    {
        CleanupStep step;
        QString source;
        QString fallback;
    };
    // Each case pairs a step with the exact AppleScript it must run and its own message for a
    // failure that gives no text.
    const Case cases[] = {
        {Step::EmptyTrash{}, QStringLiteral("tell application \"Finder\" to empty trash"),
         QStringLiteral("Finder couldn't empty the Trash.")},
        {Step::PurgePrintJobs{}, QStringLiteral("do shell script \"/usr/bin/cancel -a -x\" with administrator privileges"),
         QStringLiteral("The print jobs couldn't be cleared.")},
    };
    for (const Case &c : cases) {
        tools.fake(Tool::Osascript);
        EXPECT_FALSE(cleaner.run(c.step, kStamp));
        // last() is needed because recorded calls pile up across loop iterations and runs.
        EXPECT_EQ(tools.calls(Tool::Osascript).last(), script(c.source));

        // The position prefix, the "execution error:" label and the trailing number in parentheses
        // are stripped, leaving only the message.
        tools.fake(Tool::Osascript, {}, 1, QStringLiteral("0:78: execution error: User canceled. (-128)\n"));
        EXPECT_EQ(failureText(cleaner.run(c.step, kStamp)), QStringLiteral("User canceled."));

        // Exit 1 with nothing on the error stream gives the step's own fallback text.
        tools.fake(Tool::Osascript, {}, 1);
        EXPECT_EQ(failureText(cleaner.run(c.step, kStamp)), c.fallback);

        // No AppleScript at all is no success either.
        tools.missing(Tool::Osascript);
        EXPECT_EQ(failureText(cleaner.run(c.step, kStamp)), c.fallback);
    }
}

TEST_F(StepsTest, SnapshotsAreDeletedOneByOneWithOneAdministratorFallback)
{
    const QString listing = QStringLiteral("Snapshot dates for all disks:\n2026-02-01-101010\n2026-02-02-111111\n2026-02-03-121212\n");
    // The fake tmutil prints the listing for listlocalsnapshotdates and fails deletelocalsnapshots
    // only for the second date. The first deletion therefore succeeds and the second fails.
    tools.fakeScript(Tool::Tmutil, QStringLiteral(
        "case \"$1\" in listlocalsnapshotdates) printf '%s' '%1';; deletelocalsnapshots) [ \"$2\" != 2026-02-02-111111 ] || exit 1;; esac")
        .arg(listing));
    // The administrator fallback succeeds, which is why the whole step below reports success.
    tools.fake(Tool::Osascript);

    EXPECT_FALSE(cleaner.run(Step::DeleteLocalSnapshots{}, kStamp));

    const QList<QStringList> calls = tools.calls(Tool::Tmutil);
    ASSERT_EQ(calls.size(), 3);  // the listing, the first deletion, the failing second
    EXPECT_EQ(calls[0], (QStringList{QStringLiteral("listlocalsnapshotdates"), QStringLiteral("/")}));
    // The third date is never tried directly: deletion stops at the first failure.
    EXPECT_EQ(calls[2], (QStringList{QStringLiteral("deletelocalsnapshots"), QStringLiteral("2026-02-02-111111")}));
    // The fallback deletes every listed date, including the first one already gone, in a single
    // shell script run with administrator privileges, so the user sees one prompt.
    EXPECT_EQ(tools.calls(Tool::Osascript),
              QList<QStringList>{script(QStringLiteral(
                  "do shell script \"/usr/bin/tmutil deletelocalsnapshots 2026-02-01-101010; "
                  "/usr/bin/tmutil deletelocalsnapshots 2026-02-02-111111; "
                  "/usr/bin/tmutil deletelocalsnapshots 2026-02-03-121212\" with administrator privileges"))});
}

TEST_F(StepsTest, NoSnapshotsMeansNoPrompt)
{
    // A listing with only its header line gives no dates.
    tools.fake(Tool::Tmutil, QStringLiteral("Snapshot dates for all disks:\n"));
    tools.fake(Tool::Osascript);
    EXPECT_FALSE(cleaner.run(Step::DeleteLocalSnapshots{}, kStamp));
    // With nothing to delete, no administrator prompt is raised.
    EXPECT_TRUE(tools.calls(Tool::Osascript).isEmpty());

    // When the listing itself fails, tmutil's error text becomes the failure.
    tools.fake(Tool::Tmutil, {}, 1, QStringLiteral("tmutil: not permitted"));
    EXPECT_EQ(failureText(cleaner.run(Step::DeleteLocalSnapshots{}, kStamp)), QStringLiteral("tmutil: not permitted"));
}

TEST(SnapshotDates, KeepsOnlyWholeDates)
{
    // Traced: the first line keeps its date after trimming the spaces and the carriage return;
    // "extra" after a date rejects the second line; the third date's last group has five digits
    // and is dropped. The line set off by U+2028 and ended by a vertical tab still yields its
    // date, so those characters act as line breaks or whitespace.
    EXPECT_EQ(Cleaner::snapshotDates(QStringLiteral("Snapshot dates for all disks:\r\n  2026-02-01-101010 \r\n\n"
                                                    "2026-02-02-111111 extra\n2026-02-03-12121\n\u20282026-02-04-000000\v")),
              QStringList{QStringLiteral("2026-02-01-101010")} + QStringList{QStringLiteral("2026-02-04-000000")});
}

TEST_F(StepsTest, ForgettingWiFiChecksWhatIsStillRemembered)
{
    tools.fake(Tool::Osascript);
    // The listing made after the removal still holds two of the requested networks.
    tools.fake(Tool::Networksetup, QStringLiteral("Preferred networks on en0:\n\tCafé\n\tHome\n"));

    // Only networks still listed are named, in listing order rather than request order; Office was
    // never listed, so it counts as removed.
    EXPECT_EQ(failureText(cleaner.run(Step::ForgetWiFi{QStringLiteral("en0"), {QStringLiteral("Home"), QStringLiteral("Office"),
                                                                                QStringLiteral("Café")}}, kStamp)),
              QStringLiteral("Café, Home couldn't be removed."));
    // networksetup is only used for the confirming listing, never for the removal itself.
    EXPECT_EQ(tools.calls(Tool::Networksetup),
              (QList<QStringList>{{QStringLiteral("-listpreferredwirelessnetworks"), QStringLiteral("en0")}}));

    // Home is no longer listed, so the removal is confirmed.
    tools.fake(Tool::Networksetup, QStringLiteral("Preferred networks on en0:\n\tCafé\n"));
    EXPECT_FALSE(cleaner.run(Step::ForgetWiFi{QStringLiteral("en0"), {QStringLiteral("Home")}}, kStamp));

    // An osascript failure is reported with its message cleaned the same way as for other
    // AppleScript steps.
    tools.fake(Tool::Osascript, {}, 1, QStringLiteral("execution error: User canceled. (-128)"));
    EXPECT_EQ(failureText(cleaner.run(Step::ForgetWiFi{QStringLiteral("en0"), {QStringLiteral("Home")}}, kStamp)),
              QStringLiteral("User canceled."));
}

TEST_F(StepsTest, ForgettingWiFiFailsWhenTheNetworksCannotBeListedAgain)
{
    tools.fake(Tool::Osascript);
    const QString unconfirmed = QStringLiteral("The Wi-Fi networks couldn't be listed to confirm their removal.");
    // If the networks cannot be listed again, the removal cannot be confirmed and the step fails
    // even though osascript succeeded.
    tools.missing(Tool::Networksetup);
    EXPECT_EQ(failureText(cleaner.run(Step::ForgetWiFi{QStringLiteral("en0"), {QStringLiteral("Home")}}, kStamp)), unconfirmed);
    // A networksetup that runs but knows nothing of the device lists nothing, and says so only on its error stream.
    tools.fake(Tool::Networksetup, QStringLiteral("Preferred networks on en0:\n"), 4, QStringLiteral("** Error"));
    // Exit 4 and the error text are ignored: Home is absent from the standard output, and that
    // alone confirms the removal.
    EXPECT_FALSE(cleaner.run(Step::ForgetWiFi{QStringLiteral("en0"), {QStringLiteral("Home")}}, kStamp));
}

TEST_F(StepsTest, AnAppThatWillNotMoveIsDeletedByFinder)
{
    // The name holds a double quote and a backslash to check escaping inside the AppleScript
    // string.
    const QString app = fixture.path(QStringLiteral("Applications/Say \"Hi\" \\ Now.app"));
    Fixture::writeFile(app + QStringLiteral("/Contents/Info.plist"), "<plist/>");
    // Forces the ordinary move to the Trash to fail, so the step falls back to asking Finder.
    fixture.trashFailure = QStringLiteral("not permitted");
    tools.fake(Tool::Osascript);

    EXPECT_FALSE(cleaner.run(Step::TrashApp{app}, kStamp));
    // Inside the AppleScript string literal each double quote becomes \" and each backslash
    // becomes \\.
    EXPECT_EQ(tools.calls(Tool::Osascript),
              QList<QStringList>{script(QStringLiteral("tell application \"Finder\" to delete (POSIX file \"")
                                        + fixture.path(QStringLiteral("Applications/Say \\\"Hi\\\" \\\\ Now.app"))
                                        + QStringLiteral("\")"))});

    tools.fake(Tool::Osascript, {}, 1);
    // The failure names only the bundle's file name, unescaped.
    EXPECT_EQ(failureText(cleaner.run(Step::TrashApp{app}, kStamp)),
              QStringLiteral("Say \"Hi\" \\ Now.app couldn't be moved to the Trash."));

    // Already gone: neither the Trash nor Finder is asked.
    EXPECT_FALSE(cleaner.run(Step::TrashApp{fixture.path(QStringLiteral("Applications/Gone.app"))}, kStamp));
    // Two calls, one from each earlier run; the missing app added none.
    EXPECT_EQ(tools.calls(Tool::Osascript).size(), 2);
}

TEST_F(StepsTest, UserLaunchItemsNeedNoAdministrator)
{
    // launchctl fails for every item with status 3, and the step still succeeds.
    tools.fake(Tool::Launchctl, {}, 3, QStringLiteral("Boot-out failed: 3: No such process"));
    tools.fake(Tool::Osascript);
    const QString agents = fixture.path(QStringLiteral("Library/LaunchAgents/"));
    const QString present = agents + QStringLiteral("com.example.present.plist");
    Fixture::writeFile(present, "<plist/>");
    const QList<LaunchItem> items{
        {agents + QStringLiteral("com.example.gone.plist"), QStringLiteral("com.example.gone"), LaunchItem::Scope::User},
        {present, QStringLiteral("com.example.present"), LaunchItem::Scope::User},
    };

    EXPECT_FALSE(cleaner.run(Step::RemoveLaunchItems{items}, kStamp));

    // Each user item is booted out of the per-user GUI domain, gui/<uid>/ followed by its label.
    const QString domain = QStringLiteral("gui/%1/").arg(::getuid());
    // bootout is attempted for every item, including the one whose plist is already gone.
    EXPECT_EQ(tools.calls(Tool::Launchctl),
              (QList<QStringList>{{QStringLiteral("bootout"), domain + QStringLiteral("com.example.gone")},
                                  {QStringLiteral("bootout"), domain + QStringLiteral("com.example.present")}}));
    // Only the plist that exists is moved to the Trash.
    EXPECT_EQ(fixture.trashed, QStringList{present});
    EXPECT_TRUE(tools.calls(Tool::Osascript).isEmpty());
}

TEST_F(StepsTest, TheAdministratorNeverMovesIntoATrashThatIsALink)
{
    QTemporaryDir root;
    // System paths such as /Library now resolve inside the temporary root until they are cleared
    // at the end of the test.
    SystemPaths::setRootForTesting(root.path());
    const QString daemon = SystemPaths::path(QStringLiteral("/Library/LaunchDaemons/com.example.helper.plist"));
    Fixture::writeFile(daemon, "<plist/>");
    QTemporaryDir outside;
    Fixture::writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
    // A snapshot of the outside folder, compared at the end to show nothing was moved into it
    // through the link.
    const auto before = Fixture::tree(outside.path());
    // The home's Trash becomes a symbolic link to a folder outside the home.
    ASSERT_TRUE(QFile::link(outside.path(), fixture.path(QStringLiteral(".Trash"))));
    tools.fake(Tool::Launchctl);
    // If the administrator script ran, it would delete the daemon file; the file's survival and
    // the empty call list both show it never started.
    tools.fakeScript(Tool::Osascript, QStringLiteral("rm -f '%1'").arg(daemon));

    EXPECT_EQ(failureText(cleaner.run(Step::RemoveLaunchItems{{{daemon, QStringLiteral("com.example.helper"),
                                                                 LaunchItem::Scope::Daemon}}},
                                      kStamp)),
              QStringLiteral("The startup items couldn't be moved."));
    EXPECT_TRUE(tools.calls(Tool::Osascript).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(daemon));
    EXPECT_EQ(Fixture::tree(outside.path()), before);
    SystemPaths::setRootForTesting({});
}

TEST_F(StepsTest, SystemLaunchItemsGoThroughOneCheckedAdministratorScript)
{
    QTemporaryDir root;
    SystemPaths::setRootForTesting(root.path());
    const QString daemon = SystemPaths::path(QStringLiteral("/Library/LaunchDaemons/com.example.helper.plist"));
    const QString agent = SystemPaths::path(QStringLiteral("/Library/LaunchAgents/com.example.helper.plist"));
    Fixture::writeFile(daemon, "<plist/>");
    Fixture::writeFile(agent, "<plist/>");
    // A file of the same name already in the Trash forces the script to choose new names.
    Fixture::writeFile(fixture.path(QStringLiteral(".Trash/com.example.helper.plist")), "already in the Trash");
    const QList<LaunchItem> items{
        {daemon, QStringLiteral("com.example.helper"), LaunchItem::Scope::Daemon},
        {agent, QStringLiteral("com.example.helper"), LaunchItem::Scope::Agent},
    };
    tools.fake(Tool::Launchctl);
    // An administrator that does nothing: the files stay, so the step must not claim success.
    tools.fake(Tool::Osascript);

    // The fake administrator does nothing, so both files stay and the step reports failure.
    EXPECT_EQ(failureText(cleaner.run(Step::RemoveLaunchItems{items}, kStamp)), QStringLiteral("The startup items couldn't be moved."));
    ASSERT_EQ(tools.calls(Tool::Osascript).size(), 1);
    const QString source = tools.calls(Tool::Osascript).first().last();
    // The script is built from the items, the Trash folder, the current user's login name and the
    // names already in the Trash.
    EXPECT_EQ(source, LaunchItem::adminScript(items, fixture.path(QStringLiteral(".Trash")),
                                              QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name),
                                              {QStringLiteral("com.example.helper.plist")}));
    // Daemon and agent share a file name, and the plain name is taken, so they become " 2" and "
    // 3".
    EXPECT_TRUE(source.contains(QStringLiteral("com.example.helper 2.plist")));
    EXPECT_TRUE(source.contains(QStringLiteral("com.example.helper 3.plist")));

    // An administrator that does the work: done.
    tools.fakeScript(Tool::Osascript, QStringLiteral("rm -f '%1' '%2'").arg(daemon, agent));
    // This administrator actually deletes both files, so the step succeeds.
    EXPECT_FALSE(cleaner.run(Step::RemoveLaunchItems{items}, kStamp));

    // Only property lists in the launch-item folders are handed to the administrator.
    const QString elsewhere = SystemPaths::path(QStringLiteral("/Library/Other/com.example.plist"));
    Fixture::writeFile(elsewhere, "<plist/>");
    // The plist lies outside the launch-item folders and is refused before any prompt; the
    // osascript count stays at the two earlier runs.
    EXPECT_EQ(failureText(cleaner.run(Step::RemoveLaunchItems{{{elsewhere, QStringLiteral("x"), LaunchItem::Scope::Agent}}}, kStamp)),
              QStringLiteral("The startup items couldn't be moved."));
    EXPECT_EQ(tools.calls(Tool::Osascript).size(), 2);
    SystemPaths::setRootForTesting({});
}
