#include "widgets/LazyColumn.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

LazyColumn::Factory labels(int *made)
{
    return [made](int index) {
        ++*made;
        auto *label = new QLabel(QString::number(index));
        label->setFixedHeight(20);
        return label;
    };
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
    const qsizetype first = column.builtRows().size();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        column.verticalScrollBar()->setValue(column.verticalScrollBar()->maximum());
    }
    EXPECT_GT(column.builtRows().size(), first);
    EXPECT_LT(column.builtRows().size(), 1000);
    EXPECT_EQ(qobject_cast<QLabel *>(column.builtRows().at(42))->text(), QStringLiteral("42"));

    // A short list makes every row, and the column is only as tall as they are.
    made = 0;
    column.setRows(3, labels(&made));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(column.height(), 3 * 20 + 2 * 4 + 2 * 4);
    column.setRows(0, labels(&made));
    EXPECT_TRUE(column.builtRows().isEmpty());
}
