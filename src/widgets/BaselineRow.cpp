#include "widgets/BaselineRow.h"

#include <QWidget>

#include <algorithm>

int BaselineRow::baseline(const QWidget *view, int height)
{
    const QFontMetrics &metrics = view->fontMetrics();
    return (height - metrics.height()) / 2 + metrics.ascent();
}

// How much taller the row gets than its tallest view once the views are moved onto one baseline.
int BaselineRow::extraHeight(bool minimum) const
{
    int lowest = 0;
    int tallest = 0;
    QList<std::pair<const QWidget *, int>> views;
    for (int i = 0; i < count(); ++i) {
        const QWidget *view = itemAt(i)->widget();
        if (!view || view->isHidden())
            continue;
        const int height = minimum ? itemAt(i)->minimumSize().height() : itemAt(i)->sizeHint().height();
        views.append({view, height});
        lowest = std::max(lowest, baseline(view, height));
        tallest = std::max(tallest, height);
    }
    int bottom = tallest;
    for (const auto &[view, height] : std::as_const(views))
        bottom = std::max(bottom, lowest - baseline(view, height) + height);
    return bottom - tallest;
}

QSize BaselineRow::sizeHint() const
{
    return QHBoxLayout::sizeHint() + QSize(0, extraHeight(false));
}

QSize BaselineRow::minimumSize() const
{
    return QHBoxLayout::minimumSize() + QSize(0, extraHeight(true));
}

void BaselineRow::setGeometry(const QRect &rect)
{
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->widget())
            item->setAlignment((item->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    }
    QHBoxLayout::setGeometry(rect);
    int lowest = 0;
    for (int i = 0; i < count(); ++i) {
        if (const QWidget *view = itemAt(i)->widget(); view && !view->isHidden())
            lowest = std::max(lowest, view->y() + baseline(view, view->height()));
    }
    for (int i = 0; i < count(); ++i) {
        QWidget *view = itemAt(i)->widget();
        if (view && !view->isHidden())
            view->move(view->x(), lowest - baseline(view, view->height()));
    }
}
