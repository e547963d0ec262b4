#include "platform/ProcessRunner.h"
#include "platform/ToolPaths.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>

namespace {

ProcessResult sh(const char *script, ProcessRunner::Options options = {})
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

    const ProcessResult merged = sh("printf a; printf b >&2; printf c", {.channels = ProcessRunner::Channels::Merged, .input = {}, .discardErr = false});
    EXPECT_EQ(merged.out, QStringLiteral("abc"));
    EXPECT_TRUE(merged.err.isEmpty());
}

TEST(ProcessRunner, ArgumentsNeverPassThroughAShell)
{
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/bin/echo"),
                                                    {QStringLiteral("$(id); `id` 'a b'")});
    EXPECT_EQ(result.out, QStringLiteral("$(id); `id` 'a b'\n"));
}

TEST(ProcessRunner, InvalidUtf8BecomesReplacementCharacters)
{
    const ProcessResult result = sh("printf 'a\\377b'");
    EXPECT_EQ(result.out, QStringLiteral("a\uFFFDb"));
}

TEST(ProcessRunner, MissingToolDoesNotStart)
{
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/no/such/tool"), {});
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(ProcessRunner::failureText(result, QStringLiteral("fallback")), result.error);
}

TEST(ProcessRunner, CrashIsANonZeroStatus)
{
    const ProcessResult result = sh("kill -9 $$");
    EXPECT_TRUE(result.crashed);
    EXPECT_NE(result.status, 0);
}

TEST(ProcessRunner, InputIsWrittenAndClosed)
{
    const ProcessResult result = ProcessRunner::run(QStringLiteral("/bin/cat"), {},
                                                    {.channels = ProcessRunner::Channels::Separate, .input = QByteArray("piped"), .discardErr = false});
    EXPECT_EQ(result.out, QStringLiteral("piped"));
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
    SystemPaths::setRootForTesting(QStringLiteral("/tmp/root/"));
    EXPECT_EQ(SystemPaths::path(QStringLiteral("/Library/X")), QStringLiteral("/tmp/root/Library/X"));
    SystemPaths::setRootForTesting({});
    EXPECT_EQ(SystemPaths::path(QStringLiteral("/Library/X")), QStringLiteral("/Library/X"));
}

} // namespace
