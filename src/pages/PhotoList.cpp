/*
 * Builds the card that lists the model's located photos, filters them by a case-insensitive
 * substring of each photo's id, and creates rows in batches as the list scrolls. rebuildRows
 * compares the filtered list with the one last shown and only starts over when they differ.
 * Otherwise it just re-syncs the ticks and the area's height. Ticks live in the model's photo
 * selection: a row's toggle writes to the model, and refreshTicks copies the model back into every
 * built row. Making copies reads all located photos, so ticked photos hidden by the filter are
 * included.
 */
#include "pages/PhotoList.h"

#include "platform/SetTick.h"
#include "model/AuditModel.h"
#include "pages/PhotoRow.h"
#include "platform/Text.h"
#include "widgets/Spinner.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace Qt::StringLiterals;

constexpr int kPadding = 14;
constexpr int kSpacing = 10;
constexpr int kRowSpacing = 4;
constexpr int kFilterWidth = 180;
constexpr int kMaxRowAreaHeight = 460;
// Rows built at a time: more than the area shows, so scrolling finds them ready.
constexpr qsizetype kRowBatch = 40;

} // namespace

PhotoList::PhotoList(AuditModel &model, QWidget *parent)
    : Card(parent), m_model(model), m_count(new QLabel), m_filter(new QLineEdit), m_spinner(new Spinner),
      m_lookAgain(new QPushButton(Text::tr("Look Again"))), m_rowArea(new QScrollArea), m_rowPage(new QWidget),
      m_rowColumn(new QVBoxLayout(m_rowPage)), m_selectAll(new QPushButton(Text::tr("Select All"))),
      m_selectNone(new QPushButton(Text::tr("Select None"))),
      m_makeCopies(new QPushButton(Text::tr("Make Copies Without Location…"))),
      m_homePrefix(QDir::homePath() + u'/')
{
    setPadding({kPadding, kPadding, kPadding, kPadding});
    content()->setSpacing(kSpacing);

    Theme::setTextStyle(m_count, Theme::TextStyle::Headline);
    m_filter->setPlaceholderText(Text::tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setFixedWidth(kFilterWidth);
    m_spinner->setVisible(false);
    for (QPushButton *button : {m_lookAgain, m_selectAll, m_selectNone, m_makeCopies})
        button->setAutoDefault(false);
    // Only Make Copies is a default button; the others have auto-default turned off, so Return
    // cannot land on them.
    m_makeCopies->setDefault(true);

    auto *header = new QHBoxLayout;
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_filter);
    header->addWidget(m_spinner);
    header->addWidget(m_lookAgain);
    content()->addLayout(header);

    m_rowColumn->setContentsMargins(0, kRowSpacing, 0, kRowSpacing);
    m_rowColumn->setSpacing(kRowSpacing);
    // The trailing stretch keeps the rows packed at the top. Rows are inserted before it, which is
    // why buildMoreRows inserts at count() - 1.
    m_rowColumn->addStretch(1);
    m_rowArea->setWidget(m_rowPage);
    m_rowArea->setWidgetResizable(true);
    m_rowArea->setFrameShape(QFrame::NoFrame);
    m_rowArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowArea->viewport()->setAutoFillBackground(false);
    m_rowPage->setAutoFillBackground(false);
    content()->addWidget(m_rowArea);

    auto *footer = new QHBoxLayout;
    footer->addWidget(m_selectAll);
    footer->addWidget(m_selectNone);
    footer->addStretch(1);
    footer->addWidget(m_makeCopies);
    content()->addLayout(footer);

    // Every edit of the filter calls rebuildRows, but the built rows are kept when the filtered
    // list comes out the same.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { rebuildRows(); });
    connect(m_lookAgain, &QPushButton::clicked, this, [this] { m_model.loadLocatedPhotos(); });
    connect(m_rowArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // More rows are built once the scroll value comes within one viewport height of the
        // maximum. Example: with a maximum of 900 and a viewport 400 high, any value of 500 or
        // more builds the next batch.
        if (value >= m_rowArea->verticalScrollBar()->maximum() - m_rowArea->viewport()->height())
            buildMoreRows();
    });
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        // This starts from the model's selection, so ticks on photos the filter hides are kept,
        // and only the shown photos are added to it.
        QSet<QString> ticked = m_model.photoSelection();
        for (const LocatedPhoto &photo : std::as_const(m_shown))
            ticked.insert(photo.id());
        m_model.setPhotoSelection(ticked);
    });
    connect(m_selectNone, &QPushButton::clicked, this, [this] { m_model.setPhotoSelection({}); });
    connect(m_makeCopies, &QPushButton::clicked, this, [this] {
        // Every ticked photo, also those the filter hides, in the list's order.
        QList<QUrl> photos;
        // When no photos are loaded, value_or gives an empty list, so an empty list reaches
        // copyWithoutLocation.
        for (const LocatedPhoto &photo : m_model.locatedPhotos().value_or(QList<LocatedPhoto>{})) {
            if (m_model.photoSelection().contains(photo.id()))
                photos.append(photo.url);
        }
        m_model.copyWithoutLocation(photos);
    });
    refresh();
}

void PhotoList::refresh()
{
    // No loaded list counts as zero photos, which takes the plural text. Only a total of exactly 1
    // uses the singular wording.
    const qsizetype total = m_model.locatedPhotos() ? m_model.locatedPhotos()->size() : 0;
    m_count->setText(total == 1 ? Text::tr("1 photo says where it was taken")
                                : Text::fill(Text::tr("%lld photos say where they were taken"), {qint64(total)}));
    // While the model is finding photos, the spinner shows and Look Again is disabled, so this
    // card cannot start a second search.
    m_spinner->setVisible(m_model.isFindingPhotos());
    m_lookAgain->setEnabled(!m_model.isFindingPhotos());
    rebuildRows();
}

void PhotoList::refreshTicks()
{
    const QSet<QString> &ticked = m_model.photoSelection();
    for (PhotoRow *row : std::as_const(m_rows))
        row->setTicked(ticked.contains(row->photo().id()));
    m_makeCopies->setEnabled(!ticked.isEmpty());
}

QList<LocatedPhoto> PhotoList::shown() const
{
    const QList<LocatedPhoto> all = m_model.locatedPhotos().value_or(QList<LocatedPhoto>{});
    const QString filter = m_filter->text();
    // An empty filter returns the whole list in the model's order.
    if (filter.isEmpty())
        return all;
    QList<LocatedPhoto> shown;
    for (const LocatedPhoto &photo : all) {
        // The match runs against the whole id, which the rows treat as a file path, so text in a
        // folder name matches as well as text in the file name.
        if (photo.id().contains(filter, Qt::CaseInsensitive))
            shown.append(photo);
    }
    return shown;
}

void PhotoList::rebuildRows()
{
    const QList<LocatedPhoto> shown = this->shown();
    // When the lists are equal, the built rows and the scroll position are kept, and only the
    // ticks and the height are refreshed.
    if (shown == m_shown) {
        refreshTicks();
        fitRowArea();
        return;
    }
    m_shown = shown;
    // The old rows are deleted and the scroll is reset to the top before the first batch of the
    // new list is built.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_rowArea->verticalScrollBar()->setValue(0);
    buildMoreRows();
}

void PhotoList::buildMoreRows()
{
    // At most kRowBatch more rows are built. Example: with 95 shown and 80 built, end is 95, so 15
    // rows are added.
    const qsizetype end = std::min(m_shown.size(), m_rows.size() + kRowBatch);
    // The method returns when nothing is left to build. An empty row list still goes on, so an
    // empty filtered list still refreshes the ticks and the height.
    if (end == m_rows.size() && !m_rows.isEmpty())
        return;
    for (qsizetype i = m_rows.size(); i < end; ++i) {
        auto *row = new PhotoRow(m_shown.at(i), m_homePrefix);
        connect(row, &PhotoRow::toggled, this, [this](const QString &id, bool ticked) {
            // The row only reports its change to the model. The tick comes back through
            // refreshTicks when the page passes on the model's photoSelectionChanged.
            m_model.setPhotoSelection(withTick(m_model.photoSelection(), id, ticked));
        });
        m_rowColumn->insertWidget(m_rowColumn->count() - 1, row);
        m_rows.append(row);
    }
    refreshTicks();
    fitRowArea();
}

// As tall as its rows, up to the cap; beyond it the rows scroll inside the card.
void PhotoList::fitRowArea()
{
    // adjustSize brings the page's size hint up to date with the rows just added before the height
    // is read.
    m_rowPage->adjustSize();
    // Example: rows that need 300 give a height of 300, while rows that need 2000 are capped at
    // kMaxRowAreaHeight and scroll.
    m_rowArea->setFixedHeight(std::min(kMaxRowAreaHeight, m_rowPage->sizeHint().height()));
}
