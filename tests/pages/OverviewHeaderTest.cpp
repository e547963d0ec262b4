#include "pages/OverviewHeader.h"
#include "fixtures/WaitFor.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Defaults.h"
#include "platform/FreeSpace.h"
#include "widgets/StatTile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kThisMac = 99'000'000'000;
constexpr qint64 kDemo = 212'400'000'000;

// The overview's figures over a model of their own, with this Mac's free space faked: every read
// of it is counted.
class OverviewHeaderTest : public testing::Test
{
protected:
    OverviewHeaderTest()
    {
        FreeSpace::setReaderForTesting([this]() -> std::optional<qint64> {
            ++reads;
            return kThisMac;
        });
    }
    ~OverviewHeaderTest() override
    {
        waitForWorkers();
        FreeSpace::setReaderForTesting({});
    }

    // Until the audit or replay started last has ended.
    bool auditEnded()
    {
        return waitFor([this] { return model.runTask() && model.runTask()->isFinished() && !model.isRunning(); });
    }

    std::atomic<int> reads = 0;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults};
};

} // namespace

TEST_F(OverviewHeaderTest, OutsideTheDemoTheTileReadsThisMac)
{
    OverviewHeader header(model);
    header.show();
    ASSERT_TRUE(waitFor([&] { return model.freeSpaceNow().has_value(); }));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(header.freeTile()->value(), ByteCount::format(kThisMac));
}

// The demo shows its own figure instead of this Mac's: not at launch, not during its replay, not
// after a simulated clean-up.
TEST_F(OverviewHeaderTest, TheDemoNeverReadsThisMacsFreeSpace)
{
    model.setDemo(DemoData::load(QStringLiteral(VELLUMARK_RESOURCES "/demo-report.jsonl")));
    ASSERT_FALSE(model.demo()->lines.isEmpty());
    OverviewHeader header(model);
    header.show();
    header.refresh();
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(header.freeTile()->value(), u"…"_s) << "the placeholder until the replay has a figure";

    model.start();
    ASSERT_TRUE(auditEnded());
    EXPECT_EQ(header.freeTile()->value(), ByteCount::format(kDemo));

    model.performCleanup({CleanupPlan{.title = u"Chrome (Default) history"_s}});
    ASSERT_TRUE(auditEnded());
    header.hide();
    header.show();
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(header.freeTile()->value(), ByteCount::format(kDemo));
    EXPECT_EQ(reads, 0);
}
