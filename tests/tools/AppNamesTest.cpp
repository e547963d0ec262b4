/*
 * Tests for turning app bundle identifiers into display names. resolve() checks the built-in table
 * first, then a map read from the download log, and otherwise falls back to guess(). guess()
 * builds a name from the identifier's dot-separated labels. The Source in each result records
 * which step answered. fromDownloadLog() reads the quarantine events database through sqlite3 and
 * keys names by lower-cased identifier. The tests point TMPDIR at an empty temporary folder and
 * afterwards check that no copy was left behind.
 */
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "tools/AppNames.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Source = AppNames::Source;

TEST(AppNames, TableHasUniqueIdentifiersIgnoringCase)
{
    QSet<QString> seen;
    for (const auto &[id, name] : AppNames::knownRows()) {
        // Identifiers are compared lower-cased, so two rows that differ only in case fail here.
        EXPECT_FALSE(seen.contains(QString::fromLatin1(id).toLower())) << id;
        seen.insert(QString::fromLatin1(id).toLower());
    }
    // The row count is pinned, so adding or removing a table row means updating this number.
    EXPECT_EQ(seen.size(), 117);
    for (const char *id : {"com.mitchellh.ghostty", "com.hegenberg.BetterTouchTool", "com.lwouis.alt-tab-macos",
                           "com.colliderli.iina"})
        EXPECT_TRUE(AppNames::known().contains(QString::fromLatin1(id))) << id;
}

TEST(AppNames, ResolvesFromTableThenLogThenGuess)
{
    const QHash<QString, QString> log = {
        {u"com.microsoft.word"_s, u"Word from the log"_s},
        {u"net.faded.viewer"_s, u"Faded Viewer"_s},
        {u"net.empty.name"_s, QString()},
    };
    struct Case
    {
        QString id;
        AppNames::Name name;
    };
    // Both spellings of the Word identifier get the table's name, so the table lookup ignores case
    // and wins over the log. The log lookup ignores case too, as the Faded Viewer case shows. An
    // empty name in the log is skipped, and the guess uses the last label instead.
    const Case cases[] = {
        {u"com.microsoft.Word"_s, {u"Microsoft Word"_s, Source::known}},
        {u"com.microsoft.word"_s, {u"Microsoft Word"_s, Source::known}},  // the table wins over the log
        {u"com.hegenberg.bettertouchtool"_s, {u"BetterTouchTool"_s, Source::known}},
        {u"Net.Faded.Viewer"_s, {u"Faded Viewer"_s, Source::downloadLog}},
        {u"net.empty.name"_s, {u"Name"_s, Source::guessed}},
        {u"com.example.SuperApp"_s, {u"Super App"_s, Source::guessed}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppNames::resolve(c.id, log), c.name) << c.id.toStdString();
}

TEST(AppNames, GuessesFromTheLabels)
{
    // For example, "com.acme.vlc" gives "Acme VLC" but "com.vlc.vlc" gives "VLC", so a repeated
    // label appears only once. A generic last label such as app, or helper with mac, falls back to
    // the vendor label. The maccatalyst prefix is skipped. A trailing ten-character run of
    // capitals and digits is cut from a label.
    const std::pair<QString, QString> cases[] = {
        {u"com.example.SuperApp"_s, u"Super App"_s},
        {u"com.example.app"_s, u"Example"_s},
        {u"maccatalyst.com.example.Notes"_s, u"Notes"_s},
        {u"com.acme.vlc"_s, u"Acme VLC"_s},
        {u"com.vlc.vlc"_s, u"VLC"_s},
        {u"com.example.toolABCDE12345"_s, u"Tool"_s},
        {u"com.x.y"_s, u"X Y"_s},
        {u"notes"_s, u"Notes"_s},
        {u"abc"_s, u"ABC"_s},
        {u"..."_s, u"..."_s},
        {u"com.example.helper.mac"_s, u"Example"_s},
        {u"com.example.my-cool_tool"_s, u"My Cool Tool"_s},
        {u"com.example.ABCDE12345"_s, u"Example"_s},  // only a team run: the vendor, no trailing blank
    };
    for (const auto &[id, name] : cases)
        EXPECT_EQ(AppNames::guess(id), name) << id.toStdString();
    EXPECT_EQ(AppNames::words(u"my-cool_app"_s), u"My Cool App"_s);
    // words() splits on hyphens, underscores and lower-to-upper case changes and capitalises each
    // word, so the leading i of iTunes becomes a word of its own.
    EXPECT_EQ(AppNames::words(u"iTunesHelper"_s), u"I Tunes Helper"_s);
}

TEST(AppNames, ReadsTheDownloadLogFromAPrivateCopy)
{
    TempHome home;
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString log = home.path(u"Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2"_s);
    const QString insert = u"INSERT INTO LSQuarantineEvent (LSQuarantineEventIdentifier, "
                           "LSQuarantineAgentBundleIdentifier, LSQuarantineAgentName) VALUES "_s;
    // The rows cover a mixed-case identifier, two identifiers differing only in case, a name
    // holding the 0x1f separator, an empty name, and a NULL identifier.
    Fixture::sqlite(log, MacHome::downloadLogSchema() + insert
                             + u"('1', 'net.Faded.Viewer', 'Faded Viewer'), ('2', 'org.two.CASES', 'Upper'), "
                               "('3', 'org.two.cases', 'Lower'), ('4', 'org.sep.name', 'A\x1f" "B'), "
                               "('5', 'org.no.name', ''), ('6', NULL, 'Nobody');"_s);

    const QHash<QString, QString> names = AppNames::fromDownloadLog(home.root());

    EXPECT_EQ(names.value(u"net.faded.viewer"_s), u"Faded Viewer"_s);
    EXPECT_EQ(names.value(u"org.two.cases"_s), u"Lower"_s);  // the later line of two cases wins
    EXPECT_FALSE(names.contains(u"org.sep.name"_s));       // two separators: not an entry
    EXPECT_TRUE(names.contains(u"org.no.name"_s));
    // That leaves three entries: the viewer, the merged pair of cases, and the empty name; the row
    // with a NULL identifier gives none.
    EXPECT_EQ(names.size(), 3);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "copy left behind";

    // A home with no log yields an empty map rather than an error.
    EXPECT_TRUE(AppNames::fromDownloadLog(home.path(u"nobody"_s)).isEmpty());
    qputenv("TMPDIR", previous);
}

// The user's own start-up file for sqlite3 (headers on, another output mode) changes no name.
TEST(AppNames, TheUsersSqliteSettingsChangeNoName)
{
    TempHome home;
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    Fixture::sqlite(home.path(u"Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2"_s),
                    MacHome::downloadLogSchema()
                        + u"INSERT INTO LSQuarantineEvent (LSQuarantineEventIdentifier, LSQuarantineAgentBundleIdentifier, "
                          "LSQuarantineAgentName) VALUES ('1', 'net.faded.viewer', 'Faded Viewer'), "
                          "('2', 'org.other.tool', 'Other Tool');"_s);
    // The names as one line, sorted, to be read when they differ.
    const auto read = [&] {
        QStringList names;
        const QHash<QString, QString> log = AppNames::fromDownloadLog(home.root());
        for (auto it = log.cbegin(); it != log.cend(); ++it)
            names.append(it.key() + u'=' + it.value());
        names.sort();
        return names.join(u", "_s).toStdString();
    };
    const std::string plain = read();
    EXPECT_EQ(plain, "net.faded.viewer=Faded Viewer, org.other.tool=Other Tool");

    // sqlite3 finds the start-up file in the account's home as the user database names it, not in
    // $HOME; the tool here reads the test's own one the same way, unless told to read another.
    FakeTools tools;
    const QString startUp = home.path(u".sqliterc"_s);
    // The faked sqlite3 runs the system binary with -init set to the test's start-up file, so each
    // mode below is in effect when fromDownloadLog queries the log.
    tools.fakeScript(Tool::Sqlite3, u"exec /usr/bin/sqlite3 -init '%1' \"$@\""_s.arg(startUp));
    for (const char *mode : {".mode list", ".mode json", ".mode csv"}) {
        // Headers with list, JSON or CSV output must all give the same names, so the parsed result
        // must not depend on the start-up file's output settings.
        Fixture::writeFile(startUp, QByteArray(".headers on\n") + mode + "\n");
        EXPECT_EQ(read(), plain) << mode;
    }
    qputenv("TMPDIR", previous);
}
