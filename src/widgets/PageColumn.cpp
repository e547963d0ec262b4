#include "widgets/PageColumn.h"

#include <QScrollArea>

namespace PageColumn {

// The resizable column follows the viewport's width up to the cap; past it, top-left alignment
// keeps it in the leading corner.
void frame(QScrollArea *scroll, QWidget *column)
{
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->setMaximumWidth(maximumWidth);
    scroll->setWidget(column);
}

} // namespace PageColumn
