/*
 * Lays out app cells in a grid whose column count follows the width, and makes each cell only when
 * it first comes near view. setApps replaces the list and deletes the cells of apps no longer in
 * it. place works out each cell's rectangle from its index and makes the missing ones that lie
 * within kAhead pixels of the nearest scroll area's viewport. resizeEvent, showEvent and the
 * scroll bar's value and range signals all call place, so cells appear as the page scrolls.
 * heightForWidth reports the height of the whole grid, so the scroll range already covers cells
 * not yet made.
 */
#include "pages/AppGrid.h"

#include "widgets/Card.h"
#include "widgets/ElidedLabel.h"

#include <QAbstractScrollArea>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kMinimumColumn = 220;
constexpr int kSpacing = 8;
constexpr int kIcon = 28;
constexpr int kPadding = 8;
constexpr int kAhead = 300; // pixels beyond the seen part whose cells are made in advance

} // namespace

AppGrid::AppGrid(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int AppGrid::columnsFor(int width)
{
    // Each column takes its width plus one gap, but the last needs no gap, so one gap is added to
    // the width first: 700 gives 708 / 228 = 3 columns (3 × 220 + 2 × 8 = 676), 455 gives 2, and
    // any width, zero included, gives at least 1.
    return std::max(1, (width + kSpacing) / (kMinimumColumn + kSpacing));
}

int AppGrid::cellHeight() const
{
    // The taller of the icon and a line of text, with padding above and below.
    return std::max(kIcon, fontMetrics().height()) + 2 * kPadding;
}

int AppGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 7 apps in 3 columns make 3 rows; only the gaps between rows are counted, and an
    // empty list is 0 high.
    const int rows = int((m_apps.size() + columns - 1) / columns);
    return rows == 0 ? 0 : rows * cellHeight() + (rows - 1) * kSpacing;
}

QSize AppGrid::sizeHint() const
{
    // Before the first layout the width is 0, so the hint assumes a single minimum column.
    return {kMinimumColumn, heightForWidth(width() > 0 ? width() : kMinimumColumn)};
}

QSize AppGrid::minimumSizeHint() const
{
    return {kMinimumColumn, 0};
}

void AppGrid::setApps(const QList<QUrl> &apps)
{
    // An equal list would only repeat the same layout.
    if (apps == m_apps)
        return;
    m_apps = apps;
    // Cells of apps still shown stay as they are; only the others go.
    const QSet<QUrl> shown(apps.cbegin(), apps.cend());
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_cells.erase(it);
    }
    // The number of rows, and so the height for a width, may have changed.
    updateGeometry();
    place();
}

QWidget *AppGrid::makeCell(const QUrl &app)
{
    auto *cell = new Card(this);
    cell->setRadius(8);
    cell->setPadding(QMargins(kPadding, kPadding, kPadding, kPadding));
    cell->setClickable(true);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *icon = new QLabel;
    const QFileInfo file(app.toLocalFile());
    icon->setPixmap(QFileIconProvider().icon(file).pixmap(kIcon, kIcon));
    icon->setFixedSize(kIcon, kIcon);
    row->addWidget(icon);
    row->addWidget(new ElidedLabel(file.completeBaseName()), 1);
    cell->content()->addLayout(row);
    // The URL is captured by value, so the click names the app this cell was made for.
    connect(cell, &Card::clicked, this, [this, app] { Q_EMIT chosen(app); });
    return cell;
}

QRect AppGrid::seenArea() const
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            const QWidget *viewport = area->viewport();
            // The viewport's rectangle mapped into the grid's coordinates and clipped to the grid;
            // with no scroll area above, the whole grid counts as seen.
            return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()) & rect();
        }
    }
    return rect();
}

void AppGrid::place()
{
    // A new column count changes heightForWidth, so the layout has to ask again.
    if (const int columns = columnsFor(width()); columns != m_columns) {
        m_columns = columns;
        updateGeometry();
    }
    if (m_apps.isEmpty() || width() <= 0)
        return;
    // Off screen nothing is seen yet: the cells wait for the grid to show.
    const QRect seen = isVisible() ? seenArea().adjusted(0, -kAhead, 0, kAhead) : QRect();
    const int height = cellHeight();
    // The width left after the gaps, shared out by integer division, so a few pixels may stay
    // unused at the right.
    const int cellWidth = (width() - (m_columns - 1) * kSpacing) / m_columns;
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        const int column = int(i % m_columns);
        const int row = int(i / m_columns);
        const QRect place(column * (cellWidth + kSpacing), row * (height + kSpacing), cellWidth, height);
        QWidget *cell = m_cells.value(m_apps.at(i));
        if (!cell) {
            // An empty `seen` rectangle, as when hidden, intersects nothing, so no cell is made;
            // cells already made are still placed.
            if (!place.intersects(seen))
                continue;
            cell = makeCell(m_apps.at(i));
            m_cells.insert(m_apps.at(i), cell);
        }
        // Made cells stay and are placed even far out of view; only setApps deletes them.
        cell->setGeometry(place);
        cell->show();
    }
}

void AppGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void AppGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            // UniqueConnection keeps repeated shows from connecting twice; a change of range moves
            // what is seen as much as scrolling does.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AppGrid::place, Qt::UniqueConnection);
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &AppGrid::place, Qt::UniqueConnection);
            break;
        }
    }
    // Now that the grid is visible, the cells in view can be made.
    place();
}
