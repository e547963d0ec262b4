/*
 * Checks that revealing an item in the Finder runs "open -R" on its absolute path. A fake of the
 * tool records each call and answers with a chosen exit status. A nonzero status means not
 * revealed, and a path that is relative or starts with an option is refused without running the
 * tool.
 */
#include "fakes/FakeTools.h"
#include "platform/Finder.h"

#include <gtest/gtest.h>

namespace {

// The Mac selects the item itself ("open -R"), not only its folder.
TEST(Finder, OpenSelectsTheItemByItsAbsolutePath)
{
    // A trailing slash is dropped from the path passed on. A failing status still makes the call
    // but reports false, and the last two paths never reach the tool.
    const struct
    {
        const char *path;
        int status;
        bool revealed;
        QStringList call;
    } cases[] = {
        {"/Users/ann/Library/Safari/History.db", 0, true,
         {QStringLiteral("-R"), QStringLiteral("/Users/ann/Library/Safari/History.db")}},
        {"/Applications/Vellumark.app/", 0, true, {QStringLiteral("-R"), QStringLiteral("/Applications/Vellumark.app")}},
        {"/Users/ann/gone", 1, false, {QStringLiteral("-R"), QStringLiteral("/Users/ann/gone")}},
        {"-a Terminal", 0, false, {}},
        {"Library/Safari", 0, false, {}},
    };
    for (const auto &c : cases) {
        FakeTools tools;
        // A new fake for each case, so the recorded calls are only this case's.
        tools.fake(Tool::Open, {}, c.status);
        EXPECT_EQ(Finder::revealWithOpen({QString::fromUtf8(c.path)}), c.revealed) << c.path;
        const QList<QStringList> calls = tools.calls(Tool::Open);
        // Either exactly one call with the expected arguments, or none at all.
        EXPECT_EQ(calls, c.call.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.call}) << c.path;
    }
}

} // namespace
