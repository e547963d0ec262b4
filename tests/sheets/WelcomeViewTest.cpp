/*
 * Tests for the welcome sheet's ways out and its fixed layout. present() opens a fresh sheet,
 * applies one action to it, and reports the dialog result and how many first-audit requests were
 * made. The audit handler also checks that the sheet is already hidden, so the audit is requested
 * only after the sheet closes.
 */
#include "sheets/WelcomeView.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    // It stays -1 if finished is never emitted, which tells that apart from Rejected and Accepted.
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
        // The key goes to the dialog itself, where Return activates the default button; the next
        // test shows that this is runButton.
        QCoreApplication::sendEvent(&sheet, &press);
    });
    EXPECT_EQ(returnKey.auditRequests, 1);

    // reject() is what Escape triggers on a QDialog; it closes the sheet without an audit.
    const Outcome escape = present([](WelcomeView &sheet) { sheet.reject(); });
    EXPECT_EQ(escape.auditRequests, 0);
}

TEST(WelcomeView, FixedWidthWhateverTheText)
{
    WelcomeView sheet;
    sheet.adjustSize();
    // The width is 560 after adjustSize, so the sheet does not widen to fit its text.
    EXPECT_EQ(sheet.width(), 560);
    EXPECT_TRUE(sheet.runButton()->isDefault());
    EXPECT_GE(sheet.runButton()->width(), 200);
}

} // namespace

// The promise symbols stand as tall as the title-3 text they are set in, not smaller.
TEST(WelcomeView, PromiseSymbolsMatchTheirTextStyle)
{
    WelcomeView sheet;
    sheet.adjustSize();
    const QList<SymbolView *> symbols = sheet.findChildren<SymbolView *>();
    ASSERT_EQ(symbols.size(), 4);
    for (SymbolView *symbol : symbols) {
        SCOPED_TRACE(symbol->name().toStdString());
        EXPECT_GE(symbol->width(), 26);
        QImage image(symbol->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        symbol->render(&image, {}, {}, QWidget::RenderFlags());
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels with alpha above 100 count as ink, which ignores faint antialiased edges;
                // ink grows into the bounding box of all of them.
                if (image.pixelColor(x, y).alpha() > 100)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // The larger side of the drawn ink, not the widget's size, must reach the Title3 pixel
        // size, so padding around the symbol cannot satisfy the check.
        EXPECT_GE(std::max(ink.width(), ink.height()), Theme::pixelSize(Theme::TextStyle::Title3));
    }
}
