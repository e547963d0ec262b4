#include "widgets/LazyColumn.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kBatch = 30;
constexpr int kRowSpacing = 4;
constexpr int kPadding = 4;

} // namespace

LazyColumn::LazyColumn(int maximumHeight, QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_column(new QVBoxLayout(m_content)), m_maximumHeight(maximumHeight)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_column->setContentsMargins(0, kPadding, 0, kPadding);
    m_column->setSpacing(kRowSpacing);
    m_column->addStretch(1);
    setWidget(m_content);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyColumn::fill);
}

void LazyColumn::setRows(int count, Factory factory)
{
    for (QWidget *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    m_count = count;
    m_factory = std::move(factory);
    verticalScrollBar()->setValue(0);
    fill();
    fitHeight();
}

void LazyColumn::buildAll()
{
    while (m_rows.size() < m_count)
        makeRow();
    fitHeight();
}

void LazyColumn::makeRow()
{
    QWidget *row = m_factory(int(m_rows.size()));
    m_column->insertWidget(int(m_rows.size()), row);
    // Shown now rather than when the layout gets to it, so the column's height counts it at once.
    row->show();
    m_rows.append(row);
}

int LazyColumn::contentHeight() const
{
    return m_column->sizeHint().height();
}

void LazyColumn::fill()
{
    // Rows are made until those not yet seen reach two viewports below what is shown.
    const int wanted = verticalScrollBar()->value() + 3 * std::max(viewport()->height(), m_maximumHeight);
    bool added = false;
    while (m_rows.size() < m_count && contentHeight() < wanted) {
        for (int i = 0; i < kBatch && m_rows.size() < m_count; ++i)
            makeRow();
        added = true;
    }
    if (added)
        fitHeight();
}

// As tall as the rows, up to the bound; set outright, since a column built while hidden would
// otherwise keep the height its layout saw then.
void LazyColumn::fitHeight()
{
    setFixedHeight(std::min(contentHeight(), m_maximumHeight));
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fill();
}
