/*
 * Checks how launch items are read from property lists, which scope a file's location gives them,
 * and the administrator script that moves them to the Trash. Each test runs a table of cases
 * through one static LaunchItem function and reports the failing case's name or path. The reading
 * test first writes each case's bytes into a temporary folder, so every case reads a real file.
 */
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "platform/LaunchItem.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Scope = LaunchItem::Scope;

} // namespace

TEST(LaunchItem, ReadsTheLabelOrFallsBackToTheFileName)
{
    QTemporaryDir dir;
    // Each case is a file name, its bytes and the expected label. An empty optional means read
    // must return no item at all, while an empty QString means an item whose label is empty.
    struct Case
    {
        const char *file;
        QByteArray bytes;
        std::optional<QString> label;  // nothing: no item
    };
    // The expected label is the Label string when there is one. When Label is missing or isn't a
    // string, the label falls back to the file name without its .plist ending, or to the whole
    // name when it has no ending. A binary plist whose top level is an array, an empty file and
    // plain text all give no item.
    const Case cases[] = {
        {"com.example.agent.plist", MacHome::xmlPlist(QStringLiteral("<key>Label</key><string>com.example.job</string>")),
         QStringLiteral("com.example.job")},
        {"com.example.nolabel.plist", MacHome::xmlPlist(QStringLiteral("<key>Program</key><string>/bin/true</string>")),
         QStringLiteral("com.example.nolabel")},
        {"com.example.number.plist", MacHome::xmlPlist(QStringLiteral("<key>Label</key><integer>7</integer>")),
         QStringLiteral("com.example.number")},
        {"noextension", MacHome::xmlPlist(QStringLiteral("<key>Label</key><dict/>")), QStringLiteral("noextension")},
        {"empty-label.plist", MacHome::xmlPlist(QStringLiteral("<key>Label</key><string></string>")), QString()},
        {"binary.plist", MacHome::binaryPlist({QStringLiteral("a")}), std::nullopt},  // an array
        {"empty.plist", QByteArray(), std::nullopt},
        {"text.plist", QByteArray("just text\n"), std::nullopt},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        Fixture::writeFile(path, c.bytes);
        const std::optional<LaunchItem> item = LaunchItem::read(path, Scope::Agent);
        // ASSERT ends the test here, so the dereference below never runs on a case where read and
        // the table disagree about whether an item exists.
        ASSERT_EQ(item.has_value(), c.label.has_value()) << c.file;
        if (item) {
            EXPECT_EQ(*item, (LaunchItem{path, *c.label, Scope::Agent})) << c.file;
        }
    }
    // A file that doesn't exist gives no item, whatever scope is asked for.
    EXPECT_FALSE(LaunchItem::read(dir.filePath(QStringLiteral("missing.plist")), Scope::User));
}

TEST(LaunchItem, ScopeComesFromTheLocation)
{
    const QString home = QStringLiteral("/Users/ann");
    struct Case
    {
        const char *path;
        Scope scope;
    };
    // Anything under the home counts as User, whatever folder follows. The case whose folder only
    // begins with the home's text shows the home must end at a path separator. Only
    // /Library/LaunchDaemons, matched with case, gives Daemon, and everything else falls back to
    // Agent.
    const Case cases[] = {
        {"/Users/ann/Library/LaunchAgents/a.plist", Scope::User},
        {"/Users/ann/Somewhere/LaunchDaemons/a.plist", Scope::User},
        {"/Users/anna/Library/LaunchAgents/a.plist", Scope::Agent},
        {"/Library/LaunchDaemons/a.plist", Scope::Daemon},
        {"/Library/LaunchAgents/a.plist", Scope::Agent},
        {"/Library/launchdaemons/a.plist", Scope::Agent},
        {"/tmp/a.plist", Scope::Agent},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LaunchItem::scopeOf(QString::fromLatin1(c.path), home), c.scope) << c.path;
    EXPECT_EQ(LaunchItem::rawValue(Scope::Daemon), QStringLiteral("daemon"));
}

TEST(LaunchItem, AdministratorScriptQuotesEveryValue)
{
    const QString trash = QStringLiteral("/Users/ann/.Trash");
    struct Case
    {
        const char *name;
        QList<LaunchItem> items;
        QSet<QString> taken;
        QString script;
    };
    // Every path, label and user name reaches the shell through quoted form of, with quotes and
    // backslashes escaped for the AppleScript string. A daemon is first booted out of the system
    // domain with errors ignored. Then each item is moved with mv -n and given to the user with
    // chown -h.
    const Case cases[] = {
        {"agent",
         {{QStringLiteral("/Library/LaunchAgents/com.a.plist"), QStringLiteral("com.a"), Scope::Agent}},
         {},
         QStringLiteral(R"(do shell script "/bin/mv -n " & quoted form of "/Library/LaunchAgents/com.a.plist" & " " & quoted form of "/Users/ann/.Trash/com.a.plist" & "; " & "/usr/sbin/chown -h " & quoted form of "ann" & " " & quoted form of "/Users/ann/.Trash/com.a.plist" with administrator privileges)")},
        {"daemon with quotes, backslashes and blanks",
         {{QStringLiteral(R"(/Library/LaunchDaemons/it's "my" \job.plist)"), QStringLiteral(R"(it's "my" \job)"), Scope::Daemon}},
         {},
         QStringLiteral(R"(do shell script "/bin/launchctl bootout system/" & quoted form of "it's \"my\" \\job" & " 2>/dev/null; true" & "; " & "/bin/mv -n " & quoted form of "/Library/LaunchDaemons/it's \"my\" \\job.plist" & " " & quoted form of "/Users/ann/.Trash/it's \"my\" \\job.plist" & "; " & "/usr/sbin/chown -h " & quoted form of "ann" & " " & quoted form of "/Users/ann/.Trash/it's \"my\" \\job.plist" with administrator privileges)")},
        {"two of one name, one already in the Trash",
         {{QStringLiteral("/Library/LaunchDaemons/x.plist"), QStringLiteral("x"), Scope::Daemon},
          {QStringLiteral("/Library/LaunchAgents/x.plist"), QStringLiteral("x"), Scope::Agent}},
         {QStringLiteral("x.plist")},
         QStringLiteral(R"(do shell script "/bin/launchctl bootout system/" & quoted form of "x" & " 2>/dev/null; true" & "; " & "/bin/mv -n " & quoted form of "/Library/LaunchDaemons/x.plist" & " " & quoted form of "/Users/ann/.Trash/x 2.plist" & "; " & "/usr/sbin/chown -h " & quoted form of "ann" & " " & quoted form of "/Users/ann/.Trash/x 2.plist" & "; " & "/bin/mv -n " & quoted form of "/Library/LaunchAgents/x.plist" & " " & quoted form of "/Users/ann/.Trash/x 3.plist" & "; " & "/usr/sbin/chown -h " & quoted form of "ann" & " " & quoted form of "/Users/ann/.Trash/x 3.plist" with administrator privileges)")},
    };
    // In the third case x.plist is already taken, so the first item becomes x 2.plist and the
    // second x 3.plist: names chosen earlier in the same script count as taken too.
    for (const Case &c : cases)
        EXPECT_EQ(LaunchItem::adminScript(c.items, trash, QStringLiteral("ann"), c.taken), c.script) << c.name;
}
