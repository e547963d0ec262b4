/*
 * Tests for the sheet that asks for full disk access. The sheet gets a probe lambda instead of a
 * real check, plus millisecond timings, so polling and the delayed close finish fast. present()
 * builds the sheet, counts probe reads, audit requests and dialog finishes, then opens it. The
 * tests flip probe.granted and wait on those counters. Together they fix the order: poll until
 * granted, request the audit once, switch the button from "Not Now" to "Done", stop polling, then
 * close after closeDelay.
 */
#include "fixtures/Baselines.h"
#include "fixtures/WaitFor.h"
#include "sheets/FullDiskAccessSetupView.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A probe the test turns on, counting how often the sheet looked.
struct Probe
{
    bool granted = false;
    int reads = 0;
};

class AccessSheet : public testing::Test
{
protected:
    // The signals are connected before open(), so a grant seen as the sheet opens is still
    // counted.
    std::unique_ptr<FullDiskAccessSetupView> present(AccessSetupTiming timing)
    {
        auto sheet = std::make_unique<FullDiskAccessSetupView>(
            [this] {
                ++probe.reads;
                return probe.granted;
            },
            timing);
        QObject::connect(sheet.get(), &FullDiskAccessSetupView::startAuditRequested, [this] { ++auditRequests; });
        QObject::connect(sheet.get(), &QDialog::finished, [this] { ++closings; });
        sheet->open();
        return sheet;
    }

    Probe probe;
    int auditRequests = 0;
    int closings = 0;
};

TEST_F(AccessSheet, PollsUntilGrantedThenStartsTheAuditOnceAndCloses)
{
    auto sheet = present({.poll = 5ms, .closeDelay = 20ms});
    EXPECT_FALSE(sheet->isGranted());
    EXPECT_EQ(sheet->closeButton()->text(), QStringLiteral("Not Now"));
    // At least three reads at a 5 ms poll show the sheet checks repeatedly, not just once.
    ASSERT_TRUE(waitFor([&] { return probe.reads >= 3; })) << "the sheet keeps looking";
    EXPECT_EQ(auditRequests, 0);

    probe.granted = true;
    ASSERT_TRUE(waitFor([&] { return sheet->isGranted(); }));
    EXPECT_EQ(sheet->closeButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(auditRequests, 1);
    const int readsWhenGranted = probe.reads;

    ASSERT_TRUE(waitFor([&] { return closings == 1; }));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(auditRequests, 1);
    // The count is compared with its value at grant time, so even one more poll after granting
    // fails the test.
    EXPECT_EQ(probe.reads, readsWhenGranted) << "no looking once access is there";
}

TEST_F(AccessSheet, AccessAlreadyThereShowsGrantedAtOnce)
{
    probe.granted = true;
    // With a one-hour poll no timer tick can fire during the test, so the grant must come from a
    // read made as the sheet opens.
    auto sheet = present({.poll = 1h, .closeDelay = 5ms});
    EXPECT_TRUE(sheet->isGranted());
    EXPECT_EQ(auditRequests, 1);
    EXPECT_TRUE(waitFor([&] { return closings == 1; }));
}

TEST_F(AccessSheet, NotNowEndsThePollingWithoutAnAudit)
{
    auto sheet = present({.poll = 5ms, .closeDelay = 5ms});
    ASSERT_TRUE(waitFor([&] { return probe.reads >= 2; }));
    sheet->closeButton()->click();
    EXPECT_EQ(closings, 1);
    const int readsAtClose = probe.reads;
    probe.granted = true;
    // Several poll intervals pass: nothing looks any more.
    ASSERT_TRUE(runTimersDueWithin(50ms));
    EXPECT_EQ(probe.reads, readsAtClose);
    EXPECT_EQ(auditRequests, 0);
}

TEST_F(AccessSheet, DoneBeforeTheCloseDelayClosesOnce)
{
    probe.granted = true;
    auto sheet = present({.poll = 1h, .closeDelay = 20ms});
    sheet->closeButton()->click();
    EXPECT_EQ(closings, 1);
    ASSERT_TRUE(runTimersDueWithin(60ms));
    // The close timer started at grant must not emit a second finished once the button has already
    // closed the sheet.
    EXPECT_EQ(closings, 1) << "the pending close has no effect";
    EXPECT_EQ(auditRequests, 1);
}

// Each step's number stands on the first line of the step's text, also where the text wraps.
TEST_F(AccessSheet, EachStepsNumberStandsOnTheFirstLineOfItsText)
{
    auto sheet = present({.poll = 1h, .closeDelay = 1h});
    QCoreApplication::processEvents();
    const QList<QWidget *> badges = sheet->findChildren<QWidget *>(QStringLiteral("stepBadge"));
    // There is one badge per step. Each badge's parent must hold exactly one label, so the badge
    // is compared with its own text.
    ASSERT_EQ(badges.size(), 3);
    for (QWidget *badge : badges) {
        const QList<QLabel *> texts = badge->parentWidget()->findChildren<QLabel *>();
        ASSERT_EQ(texts.size(), 1);
        SCOPED_TRACE(texts.first()->text().toStdString());
        // The label and its badge are checked together in the sheet's coordinates.
        expectOneBaseline({texts.first(), badge}, sheet.get());
    }
}

} // namespace
