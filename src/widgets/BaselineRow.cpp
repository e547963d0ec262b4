#include "widgets/BaselineRow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kUnbounded = 1 << 20;

// The height an item takes when it is given only what it asks for, at `width` when known.
int naturalHeight(const QLayoutItem *item, int width = -1)
{
    const int height = width > 0 && item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    const int minimum = item->minimumSize().height();
    // A row of layouts takes the least of its parts' maximum heights, a badge's among them: only a
    // view's own maximum bounds it.
    if (!item->widget())
        return std::max(height, minimum);
    return std::clamp(height, minimum, std::max(minimum, item->maximumSize().height()));
}

int labelBaseline(const QLabel *label, int height)
{
    const QFontMetrics &metrics = label->fontMetrics();
    const QMargins margins = label->contentsMargins();
    const int inset = label->frameWidth() + label->margin();
    const int top = margins.top() + inset;
    const int inner = height - top - margins.bottom() - inset;
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignTop)
        return top + metrics.ascent();
    int block = metrics.height();
    if (label->wordWrap() || label->text().contains(u'\n')) {
        const int width = label->width() > 0 ? label->contentsRect().width() - 2 * label->margin()
                                             : label->sizeHint().width();
        block = metrics.boundingRect(QRect(0, 0, std::max(1, width), kUnbounded), Qt::TextWordWrap, label->text())
                    .height();
    }
    if (vertical & Qt::AlignBottom)
        return top + inner - block + metrics.ascent();
    return top + (inner - block) / 2 + metrics.ascent();
}

// Where an item of a plain row sits, and how tall, in a row `height` tall.
std::pair<int, int> placedInRow(const QLayoutItem *item, int height)
{
    const Qt::Alignment vertical = item->alignment() & Qt::AlignVertical_Mask;
    if (!vertical) {
        const int most = item->widget() ? std::max(item->minimumSize().height(), item->maximumSize().height()) : height;
        return {0, std::min(height, most)};
    }
    const int own = std::min(height, naturalHeight(item));
    if (vertical & Qt::AlignTop)
        return {0, own};
    if (vertical & Qt::AlignBottom)
        return {height - own, own};
    return {(height - own) / 2, own};
}

int layoutBaseline(const QLayout *layout, int height)
{
    const QMargins margins = layout->contentsMargins();
    const int inner = height - margins.top() - margins.bottom();
    const auto *box = qobject_cast<const QBoxLayout *>(layout);
    const bool column = box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    int lowest = -1;
    for (int i = 0; i < layout->count(); ++i) {
        const QLayoutItem *item = layout->itemAt(i);
        if (item->isEmpty())
            continue;
        // A column reads from its first part.
        if (column)
            return margins.top() + BaselineRow::baseline(item, naturalHeight(item));
        // A row: its parts' lowest baseline, each where the row puts it.
        const auto [offset, own] = placedInRow(item, inner);
        lowest = std::max(lowest, offset + BaselineRow::baseline(item, own));
    }
    if (lowest >= 0)
        return margins.top() + lowest;
    const QFontMetrics metrics = layout->parentWidget() ? layout->parentWidget()->fontMetrics() : QFontMetrics(QFont());
    return margins.top() + metrics.ascent();
}

void invalidateBelow(const QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayout *inner = layout->itemAt(i)->layout();
        if (!inner)
            continue;
        inner->invalidate();
        // A row of these drops what is below it itself.
        if (!qobject_cast<BaselineRow *>(inner))
            invalidateBelow(inner);
    }
}

} // namespace

int BaselineRow::baseline(const QWidget *view, int height)
{
    if (const auto *label = qobject_cast<const QLabel *>(view))
        return labelBaseline(label, height);
    // A view that draws its own text (a button, a badge) centres it; a view made of others reads
    // the first line of what it holds.
    if (view->layout() && !qobject_cast<const QAbstractButton *>(view)) {
        const QMargins margins = view->contentsMargins();
        return margins.top() + baseline(view->layout(), height - margins.top() - margins.bottom());
    }
    const QFontMetrics &metrics = view->fontMetrics();
    return (height - metrics.height()) / 2 + metrics.ascent();
}

int BaselineRow::baseline(const QLayoutItem *item, int height)
{
    if (const QWidget *view = item->widget())
        return baseline(view, height);
    if (const QLayout *layout = const_cast<QLayoutItem *>(item)->layout()) {
        if (const auto *row = qobject_cast<const BaselineRow *>(layout))
            return row->contentsMargins().top() + row->lowestBaseline(false);
        return layoutBaseline(layout, height);
    }
    return 0;
}

// The baseline the parts meet on, from the top of the row's contents, each part as tall as it asks.
int BaselineRow::lowestBaseline(bool minimum) const
{
    std::optional<int> &kept = m_lowest[minimum];
    if (kept)
        return *kept;
    int lowest = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem *item = itemAt(i);
        if (item->isEmpty())
            continue;
        const int height = minimum ? item->minimumSize().height() : naturalHeight(item);
        lowest = std::max(lowest, baseline(item, height));
    }
    kept = lowest;
    return lowest;
}

// How much taller the row gets than its tallest part once the parts are moved onto one baseline.
int BaselineRow::extraHeight(bool minimum) const
{
    std::optional<int> &kept = m_extra[minimum];
    if (kept)
        return *kept;
    const int lowest = lowestBaseline(minimum);
    int tallest = 0;
    int bottom = 0;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem *item = itemAt(i);
        if (item->isEmpty())
            continue;
        const int height = minimum ? item->minimumSize().height() : naturalHeight(item);
        tallest = std::max(tallest, height);
        bottom = std::max(bottom, lowest - baseline(item, height) + height);
    }
    kept = std::max(0, bottom - tallest);
    return *kept;
}

void BaselineRow::invalidate()
{
    for (bool minimum : {false, true}) {
        m_lowest[minimum].reset();
        m_extra[minimum].reset();
    }
    for (Heights &heights : m_heights)
        heights = {};
    // A view changing in a column or row inside this one invalidates only the top layout of the
    // view it stands in: what the layouts below keep is dropped too.
    invalidateBelow(this);
    QHBoxLayout::invalidate();
}

QSize BaselineRow::sizeHint() const
{
    return QHBoxLayout::sizeHint() + QSize(0, extraHeight(false));
}

QSize BaselineRow::minimumSize() const
{
    return QHBoxLayout::minimumSize() + QSize(0, extraHeight(true));
}

int BaselineRow::heightForWidth(int width) const
{
    return heightsForWidth(width).height;
}

int BaselineRow::minimumHeightForWidth(int width) const
{
    return heightsForWidth(width).minimum;
}

const BaselineRow::Heights &BaselineRow::heightsForWidth(int width) const
{
    for (const Heights &kept : m_heights) {
        if (kept.width == width)
            return kept;
    }
    Heights &heights = m_heights[m_nextHeights];
    m_nextHeights = (m_nextHeights + 1) % 2;
    const int height = QHBoxLayout::heightForWidth(width);
    heights = {width, height < 0 ? height : height + extraHeight(false), 0};
    // The box layout's minimum asks this row's height again, kept now, and reads what the call
    // above worked out for the same width.
    heights.minimum = QHBoxLayout::minimumHeightForWidth(width);
    return heights;
}

void BaselineRow::setGeometry(const QRect &rect)
{
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->widget())
            item->setAlignment((item->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    }
    QHBoxLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    struct Part
    {
        QLayoutItem *item;
        QRect geometry;
        int baseline;
    };
    QList<Part> parts;
    int lowest = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->isEmpty())
            continue;
        QRect geometry = item->geometry();
        geometry.setHeight(std::min(naturalHeight(item, geometry.width()), inner.height()));
        const int line = baseline(item, geometry.height());
        parts.append({item, geometry, line});
        lowest = std::max(lowest, line);
    }
    for (Part &part : parts) {
        part.geometry.moveTop(inner.top() + lowest - part.baseline);
        part.item->setGeometry(part.geometry);
    }
}
