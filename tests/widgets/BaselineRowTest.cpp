/*
 * Tests that BaselineRow and CheckRow stand every part on the first text baseline of the row, and
 * each part's baseline is measured with drawnBaseline relative to the root widget. The rows are
 * laid out at a narrow 260 points so the long title wraps. They include a title at the top of a
 * column, a tick box, a badge, a size figure and a push button. A second test lays a row out, then
 * changes its title, size style and badges and waits for the row to realign and grow.
 */
#include "fixtures/Baselines.h"
#include "fixtures/WaitFor.h"
#include "widgets/BaselineRow.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Wide enough to wrap to more than two lines at 260 points, which the first test checks last.
const QString kLongTitle = u"A title long enough to wrap onto a second and a third line in a narrow row"_s;

// Every case builds its badge this way so all rows compare one badge style.
CapsuleBadge *badge()
{
    auto *badge = new CapsuleBadge(u"Permanent"_s, Theme::Color::Primary);
    badge->setFont(Theme::font(Theme::TextStyle::Caption, QFont::Medium));
    badge->setPadding(6, 1);
    return badge;
}

struct Case
{
    const char *name;
    // Builds the row into `root` and returns the views whose first lines must share a baseline,
    // the wrapping title first.
    std::function<QList<QWidget *>(QWidget *root)> build;
};

// The first view returned is the reference baseline and must be the wrapping title.
const Case kCases[] = {
    {"a wrapping title's column beside a badge and a size",
     [](QWidget *root) -> QList<QWidget *> {
         auto *row = new BaselineRow(root);
         auto *column = new QVBoxLayout;
         column->setSpacing(1);
         QLabel *title = PlainLabel::wrapping(kLongTitle, Theme::TextStyle::Body, QFont::Medium);
         column->addWidget(title);
         column->addWidget(PlainLabel::secondary(u"A detail under it"_s, Theme::TextStyle::Caption));
         row->addLayout(column, 1);
         CapsuleBadge *mark = badge();
         row->addWidget(mark);
         FigureLabel *size = FigureLabel::secondary(u"1.2 MB"_s, Theme::TextStyle::Callout);
         row->addWidget(size);
         return {title, mark, size};
     }},
    {"a tick row with a badge and a size, its title wrapping",
     [](QWidget *root) -> QList<QWidget *> {
         // The tick row is built without a parent and then set into a layout on root, because the
         // test reads root.layout().
         auto *row = new CheckRow(kLongTitle, u"What the plan does"_s);
         CapsuleBadge *mark = badge();
         row->addTitleBadge(mark, 6);
         FigureLabel *size = FigureLabel::secondary(u"48 MB"_s, Theme::TextStyle::Callout);
         row->addAccessory(size);
         (new QVBoxLayout(root))->addWidget(row);
         return {row->titleLabel(), row->box(), mark, size};
     }},
    {"a view holding a symbol and a wrapping headline, beside a callout and a button",
     [](QWidget *root) -> QList<QWidget *> {
         auto *row = new BaselineRow(root);
         auto *title = new SymbolLabel(u"folder"_s, kLongTitle);
         title->setTextStyle(Theme::TextStyle::Headline);
         row->addWidget(title, 1);
         QLabel *status = PlainLabel::make(u"Checked"_s, Theme::TextStyle::Callout);
         row->addWidget(status);
         auto *button = new QPushButton(u"Look Again"_s);
         row->addWidget(button);
         // The symbol label's QLabel child is measured, not the symbol label itself.
         return {title->findChild<QLabel *>(), status, button};
     }},
};

} // namespace

// Rows whose parts stand on their first line of text, also where that line starts a column or a
// wrapping title.
TEST(BaselineRow, PartsStandOnTheFirstBaseline)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QWidget root;
        const QList<QWidget *> views = c.build(&root);
        // The width is set first so the layout can report its height for 260 points. When it
        // reports none, the size hint's height is used instead.
        root.resize(260, 10);
        root.resize(260, root.layout()->heightForWidth(260) > 0 ? root.layout()->heightForWidth(260)
                                                                 : root.sizeHint().height());
        root.show();
        // Lays the views out now so their positions can be read without waiting for events.
        root.layout()->activate();
        ASSERT_GT(views.first()->height(), 0);
        const int first = drawnBaseline(views.first(), &root);
        for (QWidget *view : views) {
            EXPECT_EQ(drawnBaseline(view, &root), first) << view->metaObject()->className();
            // Nothing is pushed out of the row.
            EXPECT_LE(view->mapTo(&root, QPoint(0, view->height())).y(), root.height())
                << view->metaObject()->className();
        }
        // Without a wrapped title a first-line baseline would not differ from a centred one, so
        // the case would prove nothing.
        EXPECT_GT(views.first()->height(), 2 * views.first()->fontMetrics().height()) << "the title wraps";
    }
}

// A row laid out once follows its parts when they change: a title that now wraps, a size in a
// larger style on the title's line, a badge added.
TEST(BaselineRow, ALaidOutRowFollowsItsPartsWhenTheyChange)
{
    QWidget root;
    auto *row = new CheckRow(u"Short"_s, u"What the plan does"_s);
    FigureLabel *size = FigureLabel::secondary(u"48 MB"_s, Theme::TextStyle::Callout);
    row->addAccessory(size);
    auto *column = new QVBoxLayout(&root);
    column->addWidget(row);
    column->addStretch(1);
    root.resize(260, 400);
    root.show();
    QLabel *title = row->titleLabel();
    // The layout may be finished only after events run, so the test waits before it records the
    // one-line height.
    ASSERT_TRUE(waitFor([&] { return title->height() > 0 && root.layout()->geometry().isValid(); }));
    const int oneLine = row->height();

    // All three changes happen at once, and the row must follow them after it has already been
    // laid out.
    row->setTitle(kLongTitle);
    Theme::setTextStyle(size, Theme::TextStyle::Title);
    CapsuleBadge *mark = badge();
    row->addTitleBadge(mark, 6);
    // Settled means the title is tall enough for its wrapped text and the size's baseline has
    // moved onto the title's.
    const auto settled = [&] {
        return title->height() >= title->heightForWidth(title->width())
            && drawnBaseline(size, &root) == drawnBaseline(title, &root);
    };
    ASSERT_TRUE(waitFor(settled));
    EXPECT_GT(row->height(), oneLine + title->fontMetrics().height()) << "the row grows with its title";
    expectOneBaseline({title, row->box(), mark, size}, &root);
    // The detail label under the title is checked as well, since a taller title pushes it down.
    for (QWidget *view : QList<QWidget *>{title, row->detailLabel(), size})
        EXPECT_LE(view->mapTo(row, QPoint(0, view->height())).y(), row->height()) << view->metaObject()->className();
}
