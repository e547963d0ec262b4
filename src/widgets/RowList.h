#pragma once

#include <QList>

namespace RowList {

// Brings a list of row widgets to `count` rows in place, so that a list growing while an audit
// runs keeps its widgets: rows there are stay and get `update(row, i)`, extra rows are deleted,
// missing ones come from `make(i)` as they should be (placing them is up to `make` or the caller).
template <typename Row, typename Make, typename Update>
void update(QList<Row *> &rows, qsizetype count, Make make, Update update)
{
    while (rows.size() > count)
        delete rows.takeLast();
    for (qsizetype i = 0; i < count; ++i) {
        if (i == rows.size())
            rows.append(make(i));
        else
            update(rows.at(i), i);
    }
}

} // namespace RowList
