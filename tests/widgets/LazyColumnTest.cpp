#include "widgets/LazyColumn.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

LazyColumn::Factory labels(int *made, int height = 20)
{
    return [made, height](int index) {
        ++*made;
        auto *label = new QLabel(QString::number(index));
        label->setFixedHeight(height);
        return label;
    };
}

QString textOf(const QWidget *row) { return row ? qobject_cast<const QLabel *>(row)->text() : QString(); }

bool onScreen(const LazyColumn &column, const QWidget *row)
{
    return row && column.viewport()->rect().contains(QRect(row->mapTo(column.viewport(), QPoint()), row->size()));
}

} // namespace

TEST(LazyColumn, MakesRowsAsTheyComeIntoView)
{
    LazyColumn column(200);
    column.resize(300, 200);
    column.show();
    int made = 0;
    column.setRows(1000, labels(&made));

    EXPECT_EQ(column.height(), 200);
    EXPECT_LT(made, 100);
    EXPECT_EQ(made, column.builtRows().size());
    // The scroll range spans every row from the start, not only those made.
    EXPECT_EQ(column.verticalScrollBar()->maximum(), 1000 * 20 + 999 * 4 + 2 * 4 - 200);

    // Straight to the end: the last rows are made and shown, the ones skipped are not.
    column.verticalScrollBar()->setValue(column.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(column.row(999)), QStringLiteral("999"));
    EXPECT_TRUE(onScreen(column, column.row(999)));
    EXPECT_EQ(column.row(500), nullptr);
    EXPECT_LT(column.builtRows().size(), 200);

    // A short list makes every row, and the column is only as tall as they are.
    made = 0;
    column.setRows(3, labels(&made));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(column.height(), 3 * 20 + 2 * 4 + 2 * 4);
    column.setRows(0, labels(&made));
    EXPECT_TRUE(column.builtRows().isEmpty());
}

TEST(LazyColumn, UpdatesRowsInPlace)
{
    LazyColumn column(200);
    column.resize(300, 200);
    column.show();
    int made = 0;
    column.setRows(100, labels(&made));
    const QPointer<QWidget> first = column.row(0);
    const QPointer<QWidget> tenth = column.row(9);
    ASSERT_TRUE(first && tenth);

    QList<int> updated;
    column.updateRows(10, [&](QWidget *row, int index) {
        updated.append(index);
        qobject_cast<QLabel *>(row)->setText(QStringLiteral("row %1").arg(index));
    });
    // Only the rows made are updated; those past the new count go.
    EXPECT_EQ(updated.size(), made > 10 ? 10 : made);
    EXPECT_EQ(column.row(0), first.data());
    EXPECT_EQ(textOf(column.row(9)), QStringLiteral("row 9"));
    EXPECT_EQ(column.count(), 10);
    EXPECT_EQ(column.builtRows().size(), 10);

    // New rows come from the factory when seen.
    column.updateRows(12, [](QWidget *, int) {});
    EXPECT_EQ(textOf(column.row(11)), QStringLiteral("11"));
}

TEST(LazyColumn, KeepsWhatIsOnScreenWhileRowsAboveChangeHeight)
{
    LazyColumn column;
    column.resize(300, 300);
    column.show();
    // Rows are taller than the column guesses before they are made.
    int made = 0;
    column.setEstimate([](int, int) { return 10; });
    column.setRows(500, labels(&made, 40));
    column.scrollToRow(250);
    QCoreApplication::processEvents();
    QWidget *target = column.row(250);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(onScreen(column, target));
    const int y = target->mapTo(column.viewport(), QPoint()).y();

    // Rows above the view grow; the row on screen stays put.
    for (int i = 240; i < 250; ++i) {
        if (QWidget *row = column.row(i))
            row->setFixedHeight(80);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(column.row(250)->mapTo(column.viewport(), QPoint()).y(), y);

    // Rows on screen never overlap and keep the spacing between them.
    QWidget *previous = nullptr;
    for (int i = 0; i < column.count(); ++i) {
        QWidget *row = column.row(i);
        if (!onScreen(column, row))
            continue;
        if (previous && column.row(i - 1) == previous) {
            EXPECT_EQ(row->y(), previous->geometry().bottom() + 1 + 4) << i;
        }
        previous = row;
    }
}

TEST(LazyColumn, HeaderAndFooterFrameTheRows)
{
    LazyColumn column;
    column.resize(300, 400);
    column.show();
    auto *header = new QLabel(QStringLiteral("header"));
    header->setFixedHeight(30);
    auto *footer = new QLabel(QStringLiteral("footer"));
    footer->setFixedHeight(25);
    column.setHeader(header);
    column.setFooter(footer);
    int made = 0;
    column.setRows(2, labels(&made));
    EXPECT_EQ(header->y(), 4);
    EXPECT_EQ(column.row(0)->y(), 4 + 30 + 4);
    EXPECT_EQ(footer->y(), column.row(1)->geometry().bottom() + 1 + 4);

    // A hidden footer takes no room at all.
    footer->hide();
    column.updateRows(2, [](QWidget *, int) {});
    EXPECT_EQ(column.widget()->height(), 4 + 30 + 4 + 20 + 4 + 20 + 4);
}
