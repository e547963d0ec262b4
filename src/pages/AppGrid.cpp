#include "pages/AppGrid.h"

#include "widgets/Card.h"
#include "widgets/ElidedLabel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kMinimumColumn = 220;
constexpr int kSpacing = 8;
constexpr int kIcon = 28;

} // namespace

AppGrid::AppGrid(QWidget *parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
}

int AppGrid::columnsFor(int width)
{
    return std::max(1, (width + kSpacing) / (kMinimumColumn + kSpacing));
}

void AppGrid::setApps(const QList<QUrl> &apps)
{
    if (apps == m_apps && !m_cells.isEmpty())
        return;
    m_apps = apps;
    qDeleteAll(m_cells);
    m_cells.clear();
    const QFileIconProvider icons;
    for (const QUrl &app : apps) {
        auto *cell = new Card(this);
        cell->setRadius(8);
        cell->setPadding(QMargins(8, 8, 8, 8));
        cell->setClickable(true);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *icon = new QLabel;
        const QFileInfo file(app.toLocalFile());
        icon->setPixmap(icons.icon(file).pixmap(kIcon, kIcon));
        icon->setFixedSize(kIcon, kIcon);
        row->addWidget(icon);
        row->addWidget(new ElidedLabel(file.completeBaseName()), 1);
        cell->content()->addLayout(row);
        connect(cell, &Card::clicked, this, [this, app] { Q_EMIT chosen(app); });
        m_cells.append(cell);
    }
    layOut(columnsFor(width()));
}

void AppGrid::layOut(int columns)
{
    m_columns = columns;
    for (QWidget *cell : m_cells)
        m_layout->removeWidget(cell);
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_layout->addWidget(m_cells.at(i), int(i / columns), int(i % columns));
    for (QWidget *cell : m_cells)
        cell->show();
    for (int column = 0; column < m_layout->columnCount(); ++column)
        m_layout->setColumnStretch(column, column < columns ? 1 : 0);
    updateGeometry();
}

void AppGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (const int columns = columnsFor(event->size().width()); columns != m_columns)
        layOut(columns);
}
