/*
 * Checks Updater::run against shell scripts and a missing tool. The status is the tool's exit
 * code, or 1 with a non-empty message when it cannot start. The output joins standard output and
 * error in the order they were written. A crash gives a non-zero status but keeps what was printed
 * before it.
 */
#include "updater/Updater.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdaterRun, ReturnsStatusAndMergedOutput)
{
    struct Case { const char *script; int status; QString out; };
    const Case cases[] = {
        {"printf one; printf two >&2; printf three", 0, QStringLiteral("onetwothree")},
        {"echo out; echo err >&2; exit 3", 3, QStringLiteral("out\nerr\n")},
        {"exit 0", 0, QString()},
        {"printf 'a\\377b'", 0, QStringLiteral("a\uFFFDb")},
    };
    for (const Case &c : cases) {
        const Updater::ToolResult result =
            Updater::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(c.script)}, ToolUse::SignatureCheck);
        EXPECT_EQ(result.status, c.status) << c.script;
        EXPECT_EQ(result.out, c.out) << c.script;
    }
}

TEST(UpdaterRun, ToolThatCannotStartGivesStatusOneAndTheReason)
{
    const Updater::ToolResult result = Updater::run(QStringLiteral("/no/such/tool"), {QStringLiteral("status")}, ToolUse::SignatureCheck);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(result.out.isEmpty());
}

TEST(UpdaterRun, CrashIsANonZeroStatus)
{
    const Updater::ToolResult result =
        Updater::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf before; kill -SEGV $$")}, ToolUse::SignatureCheck);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, QStringLiteral("before"));
}

} // namespace
