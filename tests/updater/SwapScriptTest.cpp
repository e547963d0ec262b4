/*
 * Tests the generated swap shell script in two ways: by its exact text, and by running it. The
 * first test checks the script line by line for folders that contain blanks, quotes, dollar signs,
 * backquotes and backslashes. The second runs the script under /bin/sh against a process that has
 * already ended. A fake open comes first in PATH. The test checks that the old bundle went to the
 * trash under a timestamped name, the new one took its place, the work folder is gone, and no
 * command hidden in the paths ran.
 */
#include "updater/SwapScript.h"
#include "fixtures/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SwapScript, EightLinesWithEveryPathEscaped)
{
    const struct
    {
        const char *name;
        QString folder;
        QString escaped;
    } cases[] = {
        {"ordinary", u"/Applications"_s, u"/Applications"_s},
        {"blanks", u"/Users/ann/My Apps"_s, u"/Users/ann/My Apps"_s},
        {"quotes", u"/Users/ann/\"quoted\" 'single'"_s, u"/Users/ann/\\\"quoted\\\" 'single'"_s},
        {"dollar", u"/Users/ann/$(touch pwned)$HOME"_s, u"/Users/ann/\\$(touch pwned)\\$HOME"_s},
        {"backquote and backslash", u"/Users/ann/`id`\\"_s, u"/Users/ann/\\`id\\`\\\\"_s},
    };
    // Only the paths vary between cases; the pid 512 is written into the script as a plain number.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString script = SwapScript::text(512, {.installed = c.folder + u"/Vellumark.app"_s,
                                                      .fresh = c.folder + u"/w/unpacked/Vellumark.app"_s,
                                                      .trash = c.folder + u"/.Trash"_s,
                                                      .work = c.folder + u"/w"_s});
        // Inside double quotes, blanks and single quotes are already literal, so only backslash,
        // double quote, dollar and backquote get a backslash.
        const QString e = c.escaped;
        // The first line polls every 0.2 s until the pid is gone. OLD and NEW hold the escaped
        // paths once, so later lines can quote the variables as they are. The $(date …) is left
        // unescaped so it runs when the script runs and stamps the trashed copy. Each mv exits
        // with 1 on failure, so open and rm only run after both moves have worked.
        EXPECT_EQ(script, u"#!/bin/sh\n"
                          "while kill -0 512 2>/dev/null; do sleep 0.2; done\n"
                          "OLD=\""_s + e + u"/Vellumark.app\"\n"
                          "NEW=\""_s + e + u"/w/unpacked/Vellumark.app\"\n"
                          "mv \"$OLD\" \""_s + e + u"/.Trash/Vellumark $(date +%Y%m%d-%H%M%S).app\" || exit 1\n"
                          "mv \"$NEW\" \"$OLD\" || exit 1\n"
                          "open \"$OLD\"\n"
                          "rm -rf \""_s + e + u"/w\""_s);
    }
}

// Runs the script as the installer would, with an "open" of our own that records what it opens.
TEST(SwapScript, SwapsTheApplicationOnceTheProcessHasEnded)
{
    QTemporaryDir dir;
    // If any of these substitutions ran, the touch commands would create pwned or pwned2 in the
    // working directory, which the last checks look for.
    const QString root = dir.filePath(u"odd $(touch pwned) `touch pwned2` \"dir\""_s);
    const QString bin = dir.filePath(u"bin"_s);
    QDir().mkpath(root + u"/Applications/Vellumark.app/old"_s);
    QDir().mkpath(root + u"/work/unpacked/Vellumark.app/new"_s);
    QDir().mkpath(root + u"/home/.Trash"_s);
    QDir().mkpath(bin);
    QFile open(bin + u"/open"_s);
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    // The fake open writes its first argument, with no trailing newline, to the file named by
    // OPENED.
    open.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$OPENED\"\n");
    open.close();
    open.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A process that has already ended.
    QProcess ended;
    // /bin/true ends at once, and waitForFinished reaps it, so the kill -0 loop in the script sees
    // no such process and goes straight on.
    ended.start(u"/bin/true"_s);
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    const QString script = SwapScript::text(pid, {.installed = root + u"/Applications/Vellumark.app"_s,
                                                  .fresh = root + u"/work/unpacked/Vellumark.app"_s,
                                                  .trash = root + u"/home/.Trash"_s,
                                                  .work = root + u"/work"_s});
    const QString scriptPath = dir.filePath(u"swap.sh"_s);
    QFile file(scriptPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Putting bin in front of PATH makes the script's open resolve to the fake one.
    environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
    environment.insert(u"OPENED"_s, dir.filePath(u"opened"_s));
    shell.setProcessEnvironment(environment);
    // The working directory is dir, so a stray relative touch would land exactly where the pwned
    // checks look.
    shell.setWorkingDirectory(dir.path());
    shell.start(u"/bin/sh"_s, {scriptPath});
    ASSERT_TRUE(shell.waitForFinished(waitCapMs));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    EXPECT_TRUE(QFileInfo::exists(root + u"/Applications/Vellumark.app/new"_s));
    EXPECT_FALSE(QFileInfo::exists(root + u"/work"_s));
    const QStringList trashed = QDir(root + u"/home/.Trash"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(trashed.size(), 1);
    // The trashed name must match the date format in the script: eight digits, a dash and six
    // digits.
    EXPECT_TRUE(QRegularExpression(u"^Vellumark \\d{8}-\\d{6}\\.app$"_s).match(trashed.front()).hasMatch())
        << trashed.front().toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + u"/home/.Trash/"_s + trashed.front() + u"/old"_s));
    QFile opened(dir.filePath(u"opened"_s));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // The path is compared exactly; printf '%s' adds no newline.
    EXPECT_EQ(QString::fromUtf8(opened.readAll()), root + u"/Applications/Vellumark.app"_s);
    // Nothing in the paths ran.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"pwned"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"pwned2"_s)));
}

} // namespace
