/*
 * Builds the Leftovers card and keeps it in step with the model. update sets the summary, spinner,
 * button labels and visibility from the leftovers, the finding and cleaning flags, and the
 * selection. Rows are made lazily. rebuildRows discards them and takes a snapshot of the list.
 * buildMoreRows adds batches while the last row ends near the visible bottom. showEvent connects
 * the enclosing scroll area's scroll bar, so scrolling and range changes build more.
 */
#include "cleanup_ui/LeftoversView.h"

#include "cleanup_ui/LeftoverRow.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/BaselineRow.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Built whether or not the card is visible, so a list of up to 40 is complete before the page
// first shows.
constexpr qsizetype kFirstRows = 40;
// Rows added per batch once the first 40 exist.
constexpr qsizetype kRowsAtOnce = 40;
constexpr int kAhead = 600;  // pixels below the visible part that are filled in advance

} // namespace

LeftoversView::LeftoversView(AuditModel &model, QWidget *parent)
    : Card(parent), m_model(model), m_summary(new QLabel), m_spinner(new Spinner), m_find(new QPushButton),
      m_none(new QLabel(Text::tr("No leftovers found."))), m_rows(new QWidget), m_rowLayout(new QVBoxLayout(m_rows)),
      m_buttons(new QWidget), m_review(new QPushButton(Text::tr("Review…")))
{
    setPadding(QMargins(14, 14, 14, 14));
    content()->setSpacing(8);

    auto *header = new BaselineRow;
    header->addWidget(m_summary);
    header->addStretch(1);
    m_spinner->setDiameter(14);
    header->addWidget(m_spinner);
    header->addWidget(m_find);
    content()->addLayout(header);
    // The search runs in the model, and its result arrives through leftoversChanged.
    connect(m_find, &QPushButton::clicked, &model, &AuditModel::findLeftovers);

    Theme::setTextColor(m_none, Theme::Color::Secondary);
    content()->addWidget(m_none);

    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    content()->addWidget(m_rows);

    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto *all = new QPushButton(Text::tr("Select All"));
    auto *none = new QPushButton(Text::tr("Select None"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    m_review->setDefault(true);
    buttons->addWidget(m_review);
    content()->addWidget(m_buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        QSet<QString> ids;
        // Select All takes every leftover the model holds, not only the rows built so far. With no
        // result yet, the selection becomes empty.
        for (const Leftover &leftover : m_model.leftovers().value_or(QList<Leftover>()))
            ids.insert(leftover.bundleID);
        m_model.setLeftoverSelection(ids);
    });
    connect(none, &QPushButton::clicked, this, [this] { m_model.setLeftoverSelection({}); });
    connect(m_review, &QPushButton::clicked, &model, &AuditModel::reviewLeftovers);

    // A new result rebuilds the rows. The other signals only refresh labels, visibility and
    // enabling.
    connect(&model, &AuditModel::leftoversChanged, this, &LeftoversView::rebuildRows);
    connect(&model, &AuditModel::isFindingLeftoversChanged, this, &LeftoversView::update);
    connect(&model, &AuditModel::leftoverSelectionChanged, this, &LeftoversView::update);
    connect(&model, &AuditModel::isCleaningChanged, this, &LeftoversView::update);
    rebuildRows();
}

void LeftoversView::rebuildRows()
{
    // Each row widget is deleted along with its layout item, which empties the layout for the new
    // list.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // m_shown is a snapshot. Rows keep being built from it, even if the model's list changes
    // before the next rebuild.
    m_shown = m_model.leftovers().value_or(QList<Leftover>());
    update();
    buildMoreRows();
}

int LeftoversView::builtRows() const
{
    return m_rowLayout->count();
}

void LeftoversView::buildMoreRows()
{
    // The visible bottom of the page, in this card's coordinates; all of the card when it isn't
    // in a scrolling page.
    int visibleBottom = height();
    // The nearest scrolling ancestor decides the visible bottom.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            // The viewport's bottom edge mapped into this card. It can be negative once the card
            // is scrolled past, or beyond the card's height.
            visibleBottom = mapFrom(area->viewport(), QPoint(0, area->viewport()->height())).y();
            break;
        }
    }
    while (builtRows() < m_shown.size()) {
        // Below 40 built rows, a batch is made regardless of visibility or position.
        if (builtRows() >= kFirstRows) {
            // Off screen, rows have no place yet: the first few wait for the page to show.
            if (!isVisible())
                break;
            // The last built row's bottom in card coordinates. With a visible bottom of 500, a row
            // ending at 1000 lets building go on, and one ending at 1200 stops it.
            QWidget *last = m_rowLayout->itemAt(builtRows() - 1)->widget();
            if (m_rows->mapTo(this, last->geometry().bottomLeft()).y() > visibleBottom + kAhead)
                break;
        }
        // A batch stops at the end of the list: 95 leftovers are built as 40, 40 and 15.
        const qsizetype end = std::min<qsizetype>(m_shown.size(), builtRows() + kRowsAtOnce);
        for (qsizetype i = builtRows(); i < end; ++i) {
            auto *row = new LeftoverRow(m_model, m_shown.at(i));
            m_rowLayout->addWidget(row);
            row->show();
        }
        // Both layouts are activated at once, so the new rows have geometry before the loop
        // measures the last row again. Otherwise the next check would read stale positions.
        m_rows->layout()->activate();
        layout()->activate();
    }
}

void LeftoversView::showEvent(QShowEvent *event)
{
    Card::showEvent(event);
    // Unique connections, so showing again does not stack duplicates.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(ancestor)) {
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &LeftoversView::buildMoreRows,
                    Qt::UniqueConnection);
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LeftoversView::buildMoreRows,
                    Qt::UniqueConnection);
            break;
        }
    }
    // Now visible, so building can go past the first 40 up to the visible bottom.
    buildMoreRows();
}

void LeftoversView::update()
{
    const std::optional<QList<Leftover>> &leftovers = m_model.leftovers();
    const bool finding = m_model.isFindingLeftovers();
    // Three cases: no result yet, an empty result, and a result with entries.
    const bool entries = leftovers && !leftovers->isEmpty();
    if (entries) {
        qint64 bytes = 0;
        for (const Leftover &leftover : *leftovers)
            bytes += leftover.bytes;
        // Count and summed size: leftovers of 1, 2 and 3 MB give a total of 6 MB for the summary.
        m_summary->setText(Text::fill(Text::tr("%lld found, %@ in all."), {qint64(leftovers->size()), ByteCount::format(bytes)}));
        Theme::setTextStyle(m_summary, Theme::TextStyle::Headline);
        Theme::setTextColor(m_summary, Theme::Color::Primary);
    } else {
        // With no entries the summary reads as searching. It stays hidden unless a search is
        // running.
        m_summary->setText(Text::tr("Looking…"));
        Theme::setTextStyle(m_summary, Theme::TextStyle::Body);
        Theme::setTextColor(m_summary, Theme::Color::Secondary);
    }
    m_summary->setVisible(entries || finding);
    m_spinner->setVisible(finding);
    // Once any result exists, even an empty one, the button offers a new search.
    m_find->setText(leftovers ? Text::tr("Look Again") : Text::tr("Find Leftovers"));
    m_find->setEnabled(!finding);
    m_none->setVisible(leftovers && leftovers->isEmpty());
    m_rows->setVisible(entries);
    m_buttons->setVisible(entries);
    // Review needs a ticked leftover and no clean-up in progress.
    m_review->setEnabled(!m_model.leftoverSelection().isEmpty() && !m_model.isCleaning());
}
