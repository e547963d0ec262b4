/*
 * Tests the page that lists a report section's findings as cards, and the card itself. The page
 * makes cards only near the view as the user scrolls, keeps 16 points between cards and the rows
 * around them, keeps Tab order in report order, and keeps existing cards and the scroll position
 * across an update. Each card keeps its value inside its width, cuts a long path in the middle,
 * and copies a cut text as it was before the cut. The helpers at the top build sections of
 * numbered findings. They also place widgets in the page's viewport.
 */
#include "pages/SectionDetailView.h"
#include "fixtures/KeyTyping.h"
#include "fixtures/ScreenshotFixture.h"
#include "pages/FindingCard.h"
#include "widgets/ClampedLabel.h"
#include "widgets/PageHeader.h"
#include "widgets/SymbolLabel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a found finding labelled "Profile N" with N*7 entries and `items` items numbered from
// "1", whose texts run from "site-0". For example, finding(2, 3) gives "Profile 2", "14 entries"
// and items "site-0" to "site-2". Each finding and item gets a fresh id, so no two ever share one.
Finding finding(int index, int items)
{
    Finding finding;
    finding.id = QUuid::createUuid();
    finding.label = u"Profile %1"_s.arg(index);
    finding.value = u"%1 entries"_s.arg(index * 7);
    finding.status = FindingStatus::found;
    for (int i = 0; i < items; ++i)
        finding.items.append({QUuid::createUuid(), QString::number(i + 1), u"site-%1.example.com"_s.arg(i), {}});
    return finding;
}

// Findings are built with indexes from 0, so row i of the page is labelled "Profile i" and every
// finding has the same number of items.
ReportSection section(int findings, int items)
{
    ReportSection section;
    section.title = u"Browser history"_s;
    for (int f = 0; f < findings; ++f)
        section.findings.append(finding(f, items));
    return section;
}

// The widget's top-left corner mapped into the page viewport's coordinates, with the widget's own
// size, so it can be compared with the viewport's rect.
QRect inViewport(const SectionDetailView &page, const QWidget *widget)
{
    return {widget->mapTo(page.viewport(), QPoint()), widget->size()};
}

// Takes a null widget and answers false, because row() gives null for a card not yet made. A card
// only partly in view counts as on screen.
bool onScreen(const SectionDetailView &page, const QWidget *widget)
{
    return widget && page.viewport()->rect().intersects(inViewport(page, widget));
}

} // namespace

TEST(SectionDetailView, ALongSectionShowsEveryCardWhileScrolledThrough)
{
    SectionDetailView page(section(200, 9));
    page.resize(700, 600);
    page.show();
    QCoreApplication::processEvents();
    // Just after the first show, only the cards near the top exist, well short of the 200 in the
    // section.
    EXPECT_LT(page.cards().size(), 20);

    // A user pages down to the end: every card comes on screen in turn, in order, 16 points apart.
    QScrollBar *bar = page.verticalScrollBar();
    QSet<int> seen;
    // The step count only bounds the loop, so a scroll bar that never reaches its maximum ends the
    // test instead of hanging it.
    for (int step = 0; step < 5000; ++step) {
        // Reset on each scroll step, so spacing is only compared between cards that are both on
        // screen at that step.
        int previous = -1;
        for (int i = 0; i < 200; ++i) {
            QWidget *card = page.row(i);
            if (!onScreen(page, card))
                continue;
            seen.insert(i);
            if (previous == i - 1 && previous >= 0) {
                // geometry().bottom() is the last pixel row inside the card, so the next card
                // starts one row later plus the 16-point gap.
                EXPECT_EQ(card->y(), page.row(previous)->geometry().bottom() + 1 + 16) << i;
            }
            previous = i;
        }
        if (bar->value() == bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
        // Lets the page make and place the cards for the new scroll position before the next
        // check.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(seen.size(), 200);
    // The cast assumes every row the page makes is a FindingCard.
    auto *last = static_cast<FindingCard *>(page.row(199));
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->itemRows().size(), 9);
    ItemRow *lastItem = last->itemRows().last();
    // With 9 items numbered from site-0, the last one reads "site-8".
    EXPECT_EQ(lastItem->fullText(), u"site-8.example.com"_s);
    // Wholly inside the viewport, not just touching it: at the end of the scroll the last item is
    // fully shown.
    EXPECT_TRUE(page.viewport()->rect().contains(inViewport(page, lastItem)));
}

TEST(SectionDetailView, AJumpToTheEndMakesOnlyTheCardsThere)
{
    SectionDetailView page(section(200, 9));
    page.resize(700, 600);
    page.show();
    QCoreApplication::processEvents();
    // Making the cards at the end can change the content height, and so the maximum. The second
    // jump goes to the maximum as it then stands.
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();

    // Only the cards near the end are made; the cards jumped over stay unmade.
    EXPECT_LT(page.cards().size(), 40);
    ASSERT_NE(page.row(199), nullptr);
    EXPECT_TRUE(page.viewport()->rect().contains(inViewport(page, page.row(199))));
}

TEST(SectionDetailView, TabGoesFromCardToCardWhateverOrderTheyWereMadeIn)
{
    ReportSection value = section(100, 1);
    // Gives every card a path, which the test relies on for each card's "Show in Finder" button.
    for (Finding &f : value.findings)
        f.path = u"/Library/Caches/%1"_s.arg(f.label);
    SectionDetailView page(value);
    page.resize(700, 600);
    page.show();
    page.activateWindow();
    QCoreApplication::processEvents();
    // The top, then the end, then the middle: the middle cards are made last.
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    page.scrollToRow(50);
    QCoreApplication::processEvents();
    // Cards exist at the top, around the middle and at the end, with unmade gaps between them.
    ASSERT_TRUE(page.row(0) && page.row(50) && page.row(99));

    // What Tab reaches next: the next widget in the chain that takes focus by Tab and is shown.
    const auto tabFrom = [&](QWidget *from) {
        QWidget *next = from->nextInFocusChain();
        // Skips widgets that don't take focus by Tab or are hidden in the page. It stops if it
        // comes back to the start, so it can't loop forever when nothing else takes focus.
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(&page)))
            next = next->nextInFocusChain();
        return next;
    };
    // Finds the card's button by its text. It gives null if there is none, and two nulls would
    // then compare equal.
    const auto finderButton = [&](int index) {
        for (QToolButton *button : page.row(index)->findChildren<QToolButton *>()) {
            if (button->text() == u"Show in Finder"_s)
                return button;
        }
        return static_cast<QToolButton *>(nullptr);
    };
    // Each made card's button leads to the next made card's, in report order.
    int previous = -1;
    // Made cards need not be adjacent, so `previous` can be far back, for example the last card
    // made near row 50 followed by one near row 99. Tab must still go straight between them.
    for (int i = 0; i < page.count(); ++i) {
        if (!page.row(i))
            continue;
        if (previous >= 0) {
            EXPECT_EQ(tabFrom(finderButton(previous)), finderButton(i)) << previous << " to " << i;
        }
        previous = i;
    }
}

TEST(SectionDetailView, AnUpdateKeepsTheCardsAndWhereTheUserScrolledTo)
{
    ReportSection shown = section(60, 3);
    SectionDetailView page(shown);
    page.resize(700, 600);
    page.show();
    QCoreApplication::processEvents();
    // A QPointer turns null if the card is deleted, so the later checks fail cleanly instead of
    // reading a freed widget.
    const QPointer<QWidget> firstCard = page.row(0);
    page.scrollToRow(30);
    QCoreApplication::processEvents();
    QWidget *target = page.row(30);
    ASSERT_TRUE(onScreen(page, target));
    // The target's place in the viewport before the update; the update must leave it exactly
    // there.
    const int y = inViewport(page, target).y();

    // The audit adds items to cards above the view and findings at the end.
    for (int f = 0; f < 30; ++f)
        shown.findings[f].items.append(finding(f, 5).items);
    // One more finding at the end makes 61.
    shown.findings.append(finding(60, 2));
    // The cards above the view grow by 5 items each, so to keep the target at the same y the page
    // must shift its scroll offset by the added height.
    page.setSection(shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.row(30), target);
    EXPECT_EQ(inViewport(page, target).y(), y);
    // The same widget, not a rebuilt one, is kept for an existing finding.
    EXPECT_EQ(page.row(0), firstCard.data());
    EXPECT_EQ(page.count(), 61);

    // Back at the top, the first card shows what was added to it.
    page.verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(firstCard);
    // 3 original items plus the 5 added.
    EXPECT_EQ(static_cast<FindingCard *>(firstCard.data())->itemRows().size(), 8);
    EXPECT_TRUE(onScreen(page, firstCard));
}

TEST(SectionDetailView, WarningsSitAboveTheCardsAndNotesBelowThem)
{
    ReportSection value = section(2, 1);
    value.flags = {u"First warning."_s, u"Second warning."_s};
    value.notes = {u"First note."_s, u"Second note."_s};
    SectionDetailView page(value);
    page.resize(700, 800);
    page.show();
    QCoreApplication::processEvents();

    ASSERT_EQ(page.flagRows().size(), 2);
    ASSERT_EQ(page.noteRows().size(), 2);
    // Positions are mapped into the scrolled content widget, not the viewport, so they don't
    // depend on how far the page is scrolled.
    const auto top = [&](const QWidget *widget) { return widget->mapTo(page.widget(), QPoint()).y(); };
    const auto bottom = [&](const QWidget *widget) { return top(widget) + widget->height(); };
    // The gap runs header, warnings, cards, notes, each 16 points after the one before.
    EXPECT_EQ(top(page.flagRows().at(0)), bottom(page.header()) + 16);
    EXPECT_EQ(top(page.flagRows().at(1)), bottom(page.flagRows().at(0)) + 16);
    EXPECT_EQ(top(page.row(0)), bottom(page.flagRows().at(1)) + 16);
    EXPECT_EQ(top(page.row(1)), bottom(page.row(0)) + 16);
    EXPECT_EQ(top(page.noteRows().at(0)), bottom(page.row(1)) + 16);
    EXPECT_EQ(top(page.noteRows().at(1)), bottom(page.noteRows().at(0)) + 16);

    // Without notes the page ends with the last card.
    value.notes.clear();
    page.setSection(value);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.noteRows().isEmpty());
    // With the notes gone, the content widget ends 20 points below the last card.
    EXPECT_EQ(page.widget()->height(), bottom(page.row(1)) + 20);
}

TEST(FindingCard, AValueStaysOnOneLineWhenItsRowHasRoom)
{
    struct Case
    {
        QString label;
        QString value;
        int width;
        bool oneLine;
    };
    // A wide card with room for the value, a short value in a narrow card, and a long label in a
    // narrow card that forces the value to wrap.
    const QList<Case> cases{
        {u"Safari history"_s, u"1.4M, 20012 visits, last visit 2026-12-14"_s, 700, true},
        {u"Chrome extensions"_s, u"3 extensions"_s, 300, true},
        {u"A label that is long enough to need most of a narrow card"_s, u"1.4M, 20012 visits, last visit 2026-12-14"_s,
         260, false},
    };
    for (const Case &c : cases) {
        Finding value = finding(0, 0);
        value.label = c.label;
        value.value = c.value;
        FindingCard card(value);
        // The card gets the height its own layout asks for at that width, as a layout would give
        // it.
        card.resize(c.width, card.heightForWidth(c.width));
        card.show();
        QCoreApplication::processEvents();
        QLabel *label = card.valueLabel();
        const int line = label->fontMetrics().lineSpacing();
        // One line is taken as any height below two line spacings.
        EXPECT_EQ(label->height() < 2 * line, c.oneLine) << c.value.toStdString() << " at " << c.width;
        // Wrapped or not, the value stays inside the card.
        EXPECT_LE(label->mapTo(&card, QPoint(label->width(), 0)).x(), c.width) << c.value.toStdString();
        // The label is at least as tall as it needs at its width, so wrapped text isn't clipped.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.value.toStdString();
    }
}

// The path can be selected and its help text is the full path, whether the label has room for the
// path or cuts it in the middle.
TEST(FindingCard, ThePathIsSelectableAndHelpsWithTheFullPath)
{
    Finding value = finding(0, 0);
    // The path is built under the real home folder so the card can show that part as "~".
    value.path = QDir::homePath() + u"/Library/Application Support/Google/Chrome/Default/Extensions"_s;
    FindingCard card(value);
    for (int width : {900, 240}) {
        card.resize(width, card.heightForWidth(width));
        card.show();
        QCoreApplication::processEvents();
        ClampedLabel *path = card.pathLabel();
        // The full text replaces the home folder with "~", while the tooltip below keeps the
        // absolute path.
        EXPECT_EQ(path->fullText(), u"~/Library/Application Support/Google/Chrome/Default/Extensions"_s);
        // The path is cut only at the narrow width.
        EXPECT_EQ(path->text() != path->fullText(), width < 400) << width;
        EXPECT_TRUE(path->textInteractionFlags() & Qt::TextSelectableByMouse) << width;
        EXPECT_EQ(path->toolTip(), *value.path) << width;
        EXPECT_LE(path->mapTo(&card, QPoint(path->width(), 0)).x(), width) << width;
    }
    // Cut in the middle: the start and the end both stay.
    const QString full = card.pathLabel()->fullText();
    const QString cut = card.pathLabel()->text();
    const qsizetype mark = cut.indexOf(u"…"_s);
    // At least two characters are kept before the ellipsis; the next check keeps at least two
    // after it.
    EXPECT_GT(mark, 1) << cut.toStdString();
    EXPECT_LT(mark, cut.size() - 2) << cut.toStdString();
    // The part before the ellipsis is the start of the full text and the part after it is the end.
    EXPECT_TRUE(full.startsWith(cut.first(mark)) && full.endsWith(cut.mid(mark + 1))) << cut.toStdString();
}

// Selecting a cut text and copying it gives the text as it stood before the cut: the path from
// "~", an item's whole text; a selection that stops short of the ellipsis gives just that part.
TEST(FindingCard, CopyingACutTextGivesTheTextBeforeTheCut)
{
    Finding value = finding(0, 0);
    value.path = QDir::homePath() + u"/Library/Application Support/Google/Chrome/Default/Extensions"_s;
    // 40 copies of the phrase make a text far too long for a 240-wide card, so the item's label is
    // cut.
    const QString longText = QStringList(40, u"a long item text that goes on"_s).join(u' ');
    value.items.append({QUuid::createUuid(), u"1"_s, longText, {}});
    FindingCard card(value);
    card.resize(240, card.heightForWidth(240));
    card.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(card.itemRows().size(), 1);
    struct Case
    {
        const char *name;
        QLabel *label;
        QString whole;
    };
    const Case cases[] = {
        {"path", card.pathLabel(), u"~/Library/Application Support/Google/Chrome/Default/Extensions"_s},
        {"item", card.itemRows().first()->textLabel(), longText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel *label = c.label;
        const QString shown = label->text();
        const qsizetype mark = shown.indexOf(u"…"_s);
        ASSERT_GT(mark, 0) << "cut: " << shown.toStdString();
        // Clearing first means a copy that puts nothing on the clipboard can't pass on text left
        // over from an earlier step.
        QGuiApplication::clipboard()->clear();
        // Selecting the whole shown text, ellipsis included, copies the whole text as it stood
        // before the cut.
        label->setSelection(0, int(shown.size()));
        KeyTyping::copy(label);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.whole);
        // From the second character over the ellipsis and the character after it, if any.
        const qsizetype end = std::min(mark + 2, shown.size());
        label->setSelection(1, int(end - 1));
        KeyTyping::copy(label);
        const qsizetype keptAfter = shown.size() - mark - 1;
        // Where the selection ends in the whole text. For example, a 20-character whole shown as
        // "abcd…wxyz" has mark 4 and keptAfter 4, and end is 6. The selection "bcd…w" gives upTo
        // 20-4+1 = 17, so the expected copy is whole.mid(1, 16), from 'b' through the 'w' at index
        // 16.
        const qsizetype upTo = c.whole.size() - keptAfter + (end - mark - 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.whole.mid(1, upTo - 1));
        // A selection that stops before the ellipsis copies just the shown characters.
        label->setSelection(0, int(mark));
        KeyTyping::copy(label);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), shown.first(mark));
    }
}

using SectionDetailScreenshot = ScreenshotFixture;

// A long section in the window, at its top and scrolled into the middle, light and dark.
TEST_F(SectionDetailScreenshot, ALongSectionAtItsTopAndInTheMiddle)
{
    ReportSection value = section(200, 9);
    value.title = u"Browser history"_s;
    value.about = u"Every page you opened, with the time you opened it."_s;
    value.findings[0].label = u"Safari history"_s;
    value.findings[0].value = u"1.4M, 20012 visits, last visit 2026-12-14"_s;
    value.findings[0].path = u"/Users/ann/Library/Safari/History.db"_s;
    value.findings[1].status = FindingStatus::missing;
    value.notes = {u"Safari keeps history for one year by default."_s};
    // The model belongs to the screenshot fixture; the window below reads the section from it.
    model.setSections({value});
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        // The scheme is applied before the window is made, and a fresh window is built for each
        // scheme.
        Theme::apply(scheme);
        const QString suffix = scheme == Theme::Scheme::Light ? u"-light"_s : u"-dark"_s;
        MainWindow window(model);
        window.resize(1000, 700);
        window.show();
        // Selecting the section by its title opens its page in the window's detail area.
        model.setSelection(value.title);
        shoot(window, u"section-long-top"_s + suffix);
        auto *page = window.detail()->sectionPage();
        ASSERT_NE(page, nullptr);
        // At this window width the first card's value fits on one line.
        EXPECT_LT(static_cast<FindingCard *>(page->row(0))->valueLabel()->height(),
                  2 * static_cast<FindingCard *>(page->row(0))->valueLabel()->fontMetrics().lineSpacing());
        // Row 100 is far below the first screen, so the page must make it before it can be shown.
        page->scrollToRow(100);
        shoot(window, u"section-long-middle"_s + suffix);
        EXPECT_TRUE(onScreen(*page, page->row(100)));
    }
}
