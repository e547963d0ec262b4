#include "sheets/WelcomeView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int result = -1;
    int auditRequests = 0;
};

Outcome present(const std::function<void(WelcomeView &)> &act)
{
    WelcomeView sheet;
    Outcome outcome;
    QObject::connect(&sheet, &QDialog::finished, [&](int result) { outcome.result = result; });
    QObject::connect(&sheet, &WelcomeView::runFirstAuditRequested, [&] {
        // The sheet is already closed when the audit is asked for.
        EXPECT_FALSE(sheet.isVisible());
        ++outcome.auditRequests;
    });
    sheet.open();
    act(sheet);
    return outcome;
}

TEST(WelcomeView, EveryWayOutClosesAndOnlyRunAsksForTheAudit)
{
    const Outcome run = present([](WelcomeView &sheet) { sheet.runButton()->click(); });
    EXPECT_EQ(run.result, QDialog::Accepted);
    EXPECT_EQ(run.auditRequests, 1);

    const Outcome notNow = present([](WelcomeView &sheet) { sheet.notNowButton()->click(); });
    EXPECT_EQ(notNow.result, QDialog::Rejected);
    EXPECT_EQ(notNow.auditRequests, 0);

    // Return presses "Run My First Audit".
    const Outcome returnKey = present([](WelcomeView &sheet) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&sheet, &press);
    });
    EXPECT_EQ(returnKey.auditRequests, 1);

    const Outcome escape = present([](WelcomeView &sheet) { sheet.reject(); });
    EXPECT_EQ(escape.auditRequests, 0);
}

TEST(WelcomeView, FixedWidthWhateverTheText)
{
    WelcomeView sheet;
    sheet.adjustSize();
    EXPECT_EQ(sheet.width(), 560);
    EXPECT_TRUE(sheet.runButton()->isDefault());
    EXPECT_GE(sheet.runButton()->width(), 200);
}

} // namespace
