/*
 * Checks how ProcessRunner runs a tool: how output and errors come back, how a missing tool or a
 * crash shows in the result, and how a tool past its time limit is ended along with what it
 * started. Two small tests follow for ToolPaths overrides and the SystemPaths test root. Each puts
 * its global back to the default before ending, so later tests see it unchanged.
 */
#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"
#include "platform/SystemPaths.h"
#include "fixtures/ProcessGone.h"
#include "fixtures/ScaledToolLimits.h"
#include "fixtures/WaitFor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs a script through /bin/sh -c, by default with stdout and stderr kept apart, no input and the
// Ps limit.
ProcessResult sh(const char *script,
               ProcessRunner::Options options = {.channels = ProcessRunner::Channels::Separate, .input = {}, .discardErr = false, .limit = ToolUse::Ps})
{
    return ProcessRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(script)}, options);
}

TEST(ProcessRunner, SeparatesOrMergesStreams)
{
    const ProcessResult separate = sh("printf out; printf err >&2; exit 3");
    EXPECT_TRUE(separate.started);
    EXPECT_EQ(separate.status, 3);
    EXPECT_EQ(separate.out, QStringLiteral("out"));
    EXPECT_EQ(separate.err, QStringLiteral("err"));

    // Merged sends stderr into out in the order the text is written, so err stays empty.
    const ProcessResult merged = sh("printf a; printf b >&2; printf c", {.channels = ProcessRunner::Channels::Merged, .input = {}, .discardErr = false, .limit = ToolUse::Ps});
    EXPECT_EQ(merged.out, QStringLiteral("abc"));
    EXPECT_TRUE(merged.err.isEmpty());
}

TEST(ProcessRunner, ArgumentsNeverPassThroughAShell)
{
    // echo gets the whole text as one argument; the expected output shows no substitution or
    // splitting took place.
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/bin/echo"),
                                                    {QStringLiteral("$(id); `id` 'a b'")}, ToolUse::Ps);
    EXPECT_EQ(result.out, QStringLiteral("$(id); `id` 'a b'\n"));
}

TEST(ProcessRunner, InvalidUtf8BecomesReplacementCharacters)
{
    // The byte 0xFF isn't valid UTF-8, so out holds U+FFFD in its place.
    const ProcessResult result = sh("printf 'a\\377b'");
    EXPECT_EQ(result.out, QStringLiteral("a\uFFFDb"));
}

TEST(ProcessRunner, MissingToolDoesNotStart)
{
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/no/such/tool"), {}, ToolUse::Ps);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.error.isEmpty());
    // For a tool that never started, failureText gives the start error rather than the fallback
    // text.
    EXPECT_EQ(ProcessRunner::failureText(result, QStringLiteral("fallback")), result.error);
}

TEST(ProcessRunner, CrashIsANonZeroStatus)
{
    // The shell kills itself with SIGKILL, so it ends by a signal and has no exit status of its
    // own.
    const ProcessResult result = sh("kill -9 $$");
    EXPECT_TRUE(result.crashed);
    EXPECT_NE(result.status, 0);
}

TEST(ProcessRunner, InputIsWrittenAndClosed)
{
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/bin/cat"), {},
                                                    {.channels = ProcessRunner::Channels::Separate, .input = QByteArray("piped"), .discardErr = false, .limit = ToolUse::Ps});
    // cat ends only once its input closes, so this also shows the write end is closed after the
    // input is written.
    EXPECT_EQ(result.out, QStringLiteral("piped"));
}

TEST(ProcessRunner, AToolStillRunningAtItsLimitIsEndedWithWhatItStarted)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child"));
    // Reading a pipe no one writes to never ends; so does the child left waiting on it. The
    // child's number is written in one go, so the file holds all of it once it ends in a line break.
    const QString script = QStringLiteral("rm -f '%1/pipe'; mkfifo '%1/pipe'; sleep 100000 & echo $! > '%2'; cat '%1/pipe'")
                               .arg(dir.path(), pidFile);
    // On a busy machine the limit may pass before the script has started its child: then the
    // limit is doubled and the tool run again, until the script was ready within it.
    ProcessResult result;
    QByteArray written;
    for (auto limit = std::chrono::milliseconds(200); !written.endsWith('\n'); limit *= 2) {
        ASSERT_LT(limit, waitCap) << "the script never got ready";
        // Removed on each pass, so a number left by a run that timed out too early is never read
        // as this run's.
        QFile::remove(pidFile);
        // Held for this pass only; the quick run after the loop runs under the normal limit.
        const ScaledToolLimits scaled(ToolUse::Ps, limit);
        result = ProcessRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, ToolUse::Ps);
        EXPECT_TRUE(result.started);
        EXPECT_TRUE(result.timedOut);
        EXPECT_NE(result.status, 0);
        QFile file(pidFile);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The backgrounded sleep must be gone as well, not only the shell that started it.
    const auto child = static_cast<pid_t>(written.trimmed().toLongLong());
    ASSERT_GT(child, 0);
    EXPECT_TRUE(waitFor([&] { return processGone(child); }));

    const ProcessResult quick = ProcessRunner::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf done")},
                                                   ToolUse::Ps);
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.status, 0);
    EXPECT_EQ(quick.out, QStringLiteral("done"));
}

TEST(ToolPaths, OverrideAndReset)
{
    EXPECT_EQ(ToolPaths::path(Tool::Sqlite3), QStringLiteral("/usr/bin/sqlite3"));
    ToolPaths::setOverride(Tool::Sqlite3, QStringLiteral("/tmp/fake"));
    EXPECT_EQ(ToolPaths::path(Tool::Sqlite3), QStringLiteral("/tmp/fake"));
    ToolPaths::clearOverrides();
    EXPECT_EQ(ToolPaths::path(Tool::Sqlite3), QStringLiteral("/usr/bin/sqlite3"));
}

TEST(SystemPaths, RootMovesOnlyWhenSet)
{
    EXPECT_EQ(SystemPaths::path(QStringLiteral("/Library/X")), QStringLiteral("/Library/X"));
    // The root's trailing slash isn't doubled: /tmp/root/ and /Library/X join as
    // /tmp/root/Library/X.
    SystemPaths::setRootForTesting(QStringLiteral("/tmp/root/"));
    EXPECT_EQ(SystemPaths::path(QStringLiteral("/Library/X")), QStringLiteral("/tmp/root/Library/X"));
    SystemPaths::setRootForTesting({});
    EXPECT_EQ(SystemPaths::path(QStringLiteral("/Library/X")), QStringLiteral("/Library/X"));
}

} // namespace
