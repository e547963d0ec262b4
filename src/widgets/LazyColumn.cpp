#include "widgets/LazyColumn.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Where everything goes at the heights known now.
struct Placement
{
    int headerTop = 0;
    int footerTop = 0;
    QList<int> tops;
    int total = 0;
};

} // namespace

LazyColumn::LazyColumn(int maximumHeight, QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_maximumHeight(maximumHeight)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, maximumHeight > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    viewport()->setAutoFillBackground(false);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);
    m_content->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
}

void LazyColumn::setRows(int count, Factory factory)
{
    for (const Slot &slot : std::as_const(m_slots))
        delete slot.row;
    m_slots = QList<Slot>(std::max(count, 0));
    m_factory = std::move(factory);
    verticalScrollBar()->setValue(0);
    relayout();
}

void LazyColumn::updateRows(int count, const Update &update)
{
    while (m_slots.size() > std::max(count, 0))
        delete m_slots.takeLast().row;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot &slot = m_slots[i];
        if (slot.row) {
            update(slot.row, i);
            slot.fresh = false;
        }
    }
    m_slots.resize(std::max(count, 0));
    relayout();
}

void LazyColumn::moveRows(const QList<int> &sources, const Refresh &refresh)
{
    QList<Slot> moved(sources.size());
    QList<bool> kept(m_slots.size(), false);
    for (int i = 0; i < int(sources.size()); ++i) {
        const int from = sources.at(i);
        if (from < 0 || from >= int(m_slots.size()) || kept.at(from))
            continue;
        kept[from] = true;
        moved[i] = m_slots.at(from);
    }
    for (int i = 0; i < int(m_slots.size()); ++i) {
        if (!kept.at(i))
            delete m_slots.at(i).row;
    }
    m_slots = std::move(moved);
    for (int i = 0; i < int(m_slots.size()); ++i) {
        Slot &slot = m_slots[i];
        if (slot.row && refresh(slot.row, i))
            slot.fresh = false;
    }
    relayout();
}

void LazyColumn::setEstimate(Estimate estimate)
{
    m_estimate = std::move(estimate);
    relayout();
}

// Takes `widget` over in place of `held`, keeping it hidden if its owner hid it.
void LazyColumn::adopt(QWidget *&held, QWidget *widget)
{
    delete held;
    held = widget;
    if (widget) {
        const bool hidden = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        widget->setParent(m_content);
        widget->setVisible(!hidden);
    }
    relayout();
}

void LazyColumn::setHeader(QWidget *header) { adopt(m_header, header); }

void LazyColumn::setFooter(QWidget *footer) { adopt(m_footer, footer); }

void LazyColumn::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
}

void LazyColumn::setInset(const QMargins &inset)
{
    m_inset = inset;
    m_measuredWidth = -1;
    relayout();
}

void LazyColumn::setMaximumContentWidth(int width)
{
    m_maximumContentWidth = width;
    relayout();
}

QWidget *LazyColumn::row(int index) const
{
    return index >= 0 && index < m_slots.size() ? m_slots.at(index).row : nullptr;
}

QList<QWidget *> LazyColumn::builtRows() const
{
    QList<QWidget *> rows;
    for (const Slot &slot : m_slots) {
        if (slot.row)
            rows.append(slot.row);
    }
    return rows;
}

void LazyColumn::buildAll()
{
    for (int i = 0; i < int(m_slots.size()); ++i) {
        if (!m_slots.at(i).row)
            makeRow(i);
    }
    relayout();
}

void LazyColumn::makeRow(int index)
{
    QWidget *row = m_factory(index);
    row->setParent(m_content);
    row->resize(rowWidth(), row->height());
    row->show();
    m_slots[index] = {row, measure(row), true, {}, {}};
    chain(index);
}

// Tab goes through the rows in their order, whatever order they were made in: a new row's widgets
// follow those of the nearest made row above it (or the header), else precede the row below.
// Only widgets that take focus can be reordered, so only those are looked at.
void LazyColumn::chain(int index)
{
    const auto focusable = [](const QWidget *widget) { return widget->focusPolicy() != Qt::NoFocus; };
    const auto takers = [&](QWidget *widget) {
        QList<QWidget *> found;
        if (focusable(widget))
            found.append(widget);
        for (QWidget *next = widget->nextInFocusChain(); widget->isAncestorOf(next); next = next->nextInFocusChain()) {
            if (focusable(next))
                found.append(next);
        }
        return found;
    };
    // A row just made has its widgets together in the chain; once moved, its non-focusable ones
    // stay behind, so each row keeps its first and last taker from now.
    Slot &made = m_slots[index];
    const QList<QWidget *> moving = takers(made.row);
    if (moving.isEmpty())
        return;
    made.firstTaker = moving.constFirst();
    made.lastTaker = moving.constLast();
    QWidget *before = nullptr;
    for (int i = index - 1; i >= 0 && !before; --i)
        before = m_slots.at(i).lastTaker;
    if (!before && m_header && !takers(m_header).isEmpty())
        before = takers(m_header).constLast();
    for (int i = index + 1; i < int(m_slots.size()) && !before; ++i) {
        QWidget *first = m_slots.at(i).firstTaker;
        if (!first)
            continue;
        for (QWidget *previous = first->previousInFocusChain(); !before && previous != first;
             previous = previous->previousInFocusChain()) {
            if (focusable(previous) && !moving.contains(previous))
                before = previous;
        }
    }
    if (!before)
        return;
    for (QWidget *widget : moving) {
        QWidget::setTabOrder(before, widget);
        before = widget;
    }
}

int LazyColumn::rowWidth() const
{
    return std::max(0, std::min(viewport()->width(), m_maximumContentWidth) - m_inset.left() - m_inset.right());
}

int LazyColumn::measure(QWidget *widget) const
{
    const int width = rowWidth();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    return std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
}

// Rows are measured only near the screen, so the work of a change or a scroll does not grow with
// the list; rows further off keep their last height, or an estimate, until they come near.
void LazyColumn::relayout(std::optional<int> target)
{
    if (m_laying)
        return;
    m_laying = true;
    const int width = rowWidth();
    if (width != m_measuredWidth) {
        for (Slot &slot : m_slots)
            slot.fresh = false;
        m_measuredWidth = width;
    }

    // Without an estimate, a row not made yet counts as the average of those measured.
    const auto average = [this] {
        qint64 sum = 0;
        int measured = 0;
        for (const Slot &slot : std::as_const(m_slots)) {
            if (slot.height >= 0) {
                sum += slot.height;
                ++measured;
            }
        }
        return measured > 0 ? int(sum / measured) : fontMetrics().lineSpacing() + 8;
    };
    int fallback = m_estimate ? 0 : average();
    const auto height = [&](int index) {
        const int known = m_slots.at(index).height;
        if (known >= 0)
            return known;
        return m_estimate ? m_estimate(index, width) : fallback;
    };
    const auto shown = [](const QWidget *widget) { return widget && !widget->isHidden(); };
    const int headerHeight = shown(m_header) ? measure(m_header) : 0;
    const int footerHeight = shown(m_footer) ? measure(m_footer) : 0;
    const auto place = [&] {
        Placement placement;
        placement.tops.resize(m_slots.size());
        int y = m_inset.top();
        bool first = true;
        const auto next = [&](int itemHeight) {
            if (!first)
                y += m_spacing;
            first = false;
            const int top = y;
            y += itemHeight;
            return top;
        };
        placement.headerTop = shown(m_header) ? next(headerHeight) : y;
        for (int i = 0; i < int(m_slots.size()); ++i)
            placement.tops[i] = next(height(i));
        placement.footerTop = shown(m_footer) ? next(footerHeight) : y;
        placement.total = y + m_inset.bottom();
        return placement;
    };

    // What the top of the view shows stays where it is while rows above it change height: the
    // first row made that reaches into the view, found where the last layout put it.
    QScrollBar *bar = verticalScrollBar();
    Placement placement = place();
    const int oldTop = bar->value();
    int anchor = -1; // -1: the top itself
    int anchorOffset = oldTop;
    bool pastRows = false;
    if (target) {
        anchor = *target;
        anchorOffset = 0;
    } else if (oldTop > 0 && !(m_header && !m_header->isHidden() && m_header->geometry().bottom() >= oldTop)) {
        for (int i = 0; i < int(m_slots.size()); ++i) {
            const QWidget *made = m_slots.at(i).row;
            if (made && made->y() + m_slots.at(i).height > oldTop) {
                if (made->y() < oldTop + viewport()->height()) {
                    anchor = i;
                    anchorOffset = oldTop - made->y();
                }
                break;
            }
        }
        // Nothing made on screen (a jump): go by the rows' places as they are known now.
        if (anchor < 0 && !placement.tops.isEmpty()) {
            const auto after = std::upper_bound(placement.tops.cbegin(), placement.tops.cend(), oldTop);
            anchor = int(after - placement.tops.cbegin()) - 1;
            if (anchor >= 0) {
                anchorOffset = oldTop - placement.tops.at(anchor);
                pastRows = anchor == int(m_slots.size()) - 1 && anchorOffset > height(anchor);
            }
        }
    }
    const auto topOf = [&](const Placement &at) {
        if (pastRows)
            return at.total - (placement.total - oldTop);
        return anchor >= 0 ? at.tops.at(anchor) + anchorOffset : oldTop;
    };

    const int screen = std::max(viewport()->height(), m_maximumHeight);
    int top = topOf(placement);
    for (int pass = 0; pass < 8; ++pass) {
        const int from = top - screen / 2;
        const int to = top + screen + screen / 2;
        bool changed = false;
        auto it = std::upper_bound(placement.tops.cbegin(), placement.tops.cend(), from);
        for (int i = std::max(0, int(it - placement.tops.cbegin()) - 1);
             i < int(m_slots.size()) && placement.tops.at(i) < to; ++i) {
            Slot &slot = m_slots[i];
            if (!slot.row) {
                const int estimate = height(i);
                makeRow(i);
                changed = changed || slot.height != estimate;
            } else if (!slot.fresh) {
                const int before = slot.height;
                slot.height = measure(slot.row);
                slot.fresh = true;
                changed = changed || slot.height != before;
            }
        }
        if (!changed)
            break;
        if (!m_estimate)
            fallback = average();
        placement = place();
        top = topOf(placement);
    }

    const int x = m_inset.left();
    if (m_header)
        m_header->setGeometry(x, placement.headerTop, width, headerHeight);
    if (m_footer)
        m_footer->setGeometry(x, placement.footerTop, width, footerHeight);
    const int from = top - screen / 2;
    const int to = top + screen + screen / 2;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        QWidget *row = m_slots.at(i).row;
        if (!row)
            continue;
        const int rowTop = placement.tops.at(i);
        // Rows far off only move: resizing them would lay out their text for nothing.
        if (m_slots.at(i).fresh && rowTop < to && rowTop + m_slots.at(i).height > from)
            row->setGeometry(x, rowTop, width, m_slots.at(i).height);
        else
            row->move(x, rowTop);
    }
    m_content->resize(viewport()->width(), placement.total);
    if (m_maximumHeight > 0)
        setFixedHeight(std::min(placement.total, m_maximumHeight));
    bar->setValue(top);
    m_laying = false;
}

void LazyColumn::scrollToRow(int index)
{
    if (index >= 0 && index < m_slots.size())
        relayout(index);
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

// A row whose content changed asks its parent for a new layout; rows near the screen are measured again.
bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        const int screen = std::max(viewport()->height(), m_maximumHeight);
        const int top = verticalScrollBar()->value();
        for (Slot &slot : m_slots) {
            if (slot.row && slot.row->y() < top + 2 * screen && slot.row->y() + slot.row->height() > top - screen)
                slot.fresh = false;
        }
        relayout();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
