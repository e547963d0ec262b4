/*
 * Fixes a sheet to the given width and to the height its activated layout reports for that width.
 */
#include "widgets/SheetSize.h"

#include <QLayout>
#include <QWidget>

namespace SheetSize {

void fitToWidth(QWidget *sheet, int width)
{
    QLayout *layout = sheet->layout();
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->activate();
    sheet->setFixedSize(width, layout->totalHeightForWidth(width));
}

} // namespace SheetSize
