/*
 * Checks the leftovers card against the model's leftover list, which may be absent, empty or
 * filled, and against its finding flag. Ticks and the Select buttons write the model's leftover
 * selection, and Review turns that selection into a clean-up review. LeftoversPage starts a search
 * when first shown without a list, and builds rows only as scrolling reaches them. The shared list
 * kThree of 300, 200 and 100 bytes covers a guessed, a known and a download-log name.
 */
#include "cleanup_ui/CleanupUiFixture.h"
#include "cleanup_ui/LeftoverRow.h"
#include "cleanup_ui/LeftoversPage.h"
#include "cleanup_ui/LeftoversView.h"
#include "fixtures/WaitFor.h"
#include "widgets/CapsuleBadge.h"

#include <QCheckBox>
#include <QLocale>
#include <QScrollBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Leftover leftover(const QString &id, qint64 bytes, AppNames::Name name, const QStringList &paths)
{
    QList<QUrl> locations;
    for (const QString &path : paths)
        locations.append(QUrl::fromLocalFile(path));
    // Aggregate initialisation, so the values must follow Leftover's field order: ID, locations,
    // bytes, name.
    return {id, locations, bytes, name};
}

// The sizes sum to 600 bytes, the "600 bytes in all." header. The third entry's empty name from
// the download log shows as a guess without a badge.
const QList<Leftover> kThree = {
    leftover(u"com.gone.writer"_s, 300, {u"Writer"_s, AppNames::Source::guessed},
             {u"/h/Library/Caches/com.gone.writer"_s, u"/h/Library/Preferences/com.gone.writer.plist"_s}),
    leftover(u"com.tinyspeck.slackmacgap"_s, 200, {u"Slack"_s, AppNames::Source::known},
             {u"/h/Library/HTTPStorages/com.tinyspeck.slackmacgap"_s,
              u"/h/Library/HTTPStorages/com.tinyspeck.slackmacgap.binarycookies"_s}),
    leftover(u"com.example.SuperApp"_s, 100, {QString(), AppNames::Source::downloadLog},
             {u"/h/Library/WebKit/com.example.SuperApp"_s}),
};

class LeftoversPageTest : public CleanupUiFixture
{
protected:
    // Searches every built row of the view. It returns null for an ID whose row is not built.
    LeftoverRow *row(const LeftoversView &view, const QString &id) const
    {
        for (LeftoverRow *found : view.findChildren<LeftoverRow *>()) {
            if (found->leftover().bundleID == id)
                return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(LeftoversPageTest, CardFollowsTheListAndTheSearch)
{
    struct Case
    {
        std::optional<QList<Leftover>> leftovers;
        bool finding;
        QString header;  // empty: none
        QString button;
        bool noneFound;
        bool rows;
    };
    // No list means never searched, which offers "Find Leftovers". An empty list means a search
    // was done, which offers "Look Again" with the none-found line. While finding, the find button
    // is disabled, and a filled list keeps its count header instead of "Looking…".
    const Case cases[] = {
        {std::nullopt, false, {}, u"Find Leftovers"_s, false, false},
        {std::nullopt, true, u"Looking…"_s, u"Find Leftovers"_s, false, false},
        {QList<Leftover>(), false, {}, u"Look Again"_s, true, false},
        {QList<Leftover>(), true, u"Looking…"_s, u"Look Again"_s, true, false},
        {kThree, false, u"3 found, 600 bytes in all."_s, u"Look Again"_s, false, true},
        {kThree, true, u"3 found, 600 bytes in all."_s, u"Look Again"_s, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button.toStdString() + (c.finding ? " finding" : "") + " " + c.header.toStdString());
        model.setLeftovers(c.leftovers);
        model.setIsFindingLeftovers(c.finding);
        // A fresh view for each case, built from the model state just set.
        LeftoversView view(model);
        view.show();
        for (const QString &text : {u"Looking…"_s, u"3 found, 600 bytes in all."_s})
            EXPECT_EQ(shows(&view, text), text == c.header) << text.toStdString();
        ASSERT_NE(button(&view, c.button), nullptr);
        EXPECT_EQ(view.findButton()->isEnabled(), !c.finding);
        EXPECT_EQ(shows(&view, u"No leftovers found."_s), c.noneFound);
        EXPECT_EQ(view.findChildren<LeftoverRow *>().size(), c.rows ? 3 : 0);
        EXPECT_EQ(button(&view, u"Review…"_s) != nullptr, c.rows);
        EXPECT_EQ(button(&view, u"Select All"_s) != nullptr, c.rows);
    }
}

TEST_F(LeftoversPageTest, TicksSelectAllNoneAndReview)
{
    model.setLeftovers(kThree);
    // The selection holds only an ID that is not in the list, yet Review is enabled because the
    // selection is not empty.
    model.setLeftoverSelection({u"org.not.listed"_s});
    LeftoversView view(model);
    view.show();
    EXPECT_TRUE(view.reviewButton()->isEnabled());

    // Select None clears even the ID that no row shows.
    button(&view, u"Select None"_s)->click();
    EXPECT_TRUE(model.leftoverSelection().isEmpty());
    EXPECT_FALSE(view.reviewButton()->isEnabled());
    row(view, u"com.example.SuperApp"_s)->box()->click();
    EXPECT_EQ(model.leftoverSelection(), QSet<QString>{u"com.example.SuperApp"_s});
    EXPECT_TRUE(view.reviewButton()->isEnabled());
    button(&view, u"Select All"_s)->click();
    EXPECT_EQ(model.leftoverSelection().size(), 3);
    EXPECT_TRUE(row(view, u"com.gone.writer"_s)->box()->isChecked());

    // While a clean-up runs only the review waits; the ticks still work.
    model.setIsCleaning(true);
    // A running clean-up disables only Review; ticking still edits the selection.
    EXPECT_FALSE(view.reviewButton()->isEnabled());
    row(view, u"com.gone.writer"_s)->box()->click();
    EXPECT_EQ(model.leftoverSelection().size(), 2);
    model.setIsCleaning(false);

    view.reviewButton()->click();
    ASSERT_TRUE(model.cleanupReview());
    // Writer was unticked above, so Slack and Super App remain. The empty name is shown as "Super
    // App", taken from the bundle ID.
    EXPECT_EQ(model.cleanupReview()->plans.first().title, u"Slack (com.tinyspeck.slackmacgap)"_s);
    EXPECT_EQ(model.cleanupReview()->plans.last().title, u"Super App (com.example.SuperApp)"_s);
}

TEST_F(LeftoversPageTest, RowsNameTheAppAndTheFoldersOnce)
{
    model.setLeftovers(kThree);
    LeftoversView view(model);
    view.show();
    // The bundle ID is followed by each folder name once: Slack's two paths under HTTPStorages
    // give a single "HTTPStorages".
    EXPECT_EQ(LeftoverRow::locationsLine(kThree.at(0)), u"com.gone.writer: Caches, Preferences"_s);
    EXPECT_EQ(LeftoverRow::locationsLine(kThree.at(1)), u"com.tinyspeck.slackmacgap: HTTPStorages"_s);
    // The badge marks a guessed name only; an empty name from the log shows the guess without it.
    EXPECT_EQ(row(view, u"com.gone.writer"_s)->findChildren<CapsuleBadge *>().size(), 1);
    EXPECT_EQ(row(view, u"com.tinyspeck.slackmacgap"_s)->findChildren<CapsuleBadge *>().size(), 0);
    EXPECT_TRUE(shows(row(view, u"com.example.SuperApp"_s), u"Super App"_s));
    EXPECT_EQ(row(view, u"com.example.SuperApp"_s)->findChildren<CapsuleBadge *>().size(), 0);
}

TEST_F(LeftoversPageTest, SearchesWhenFirstShownWithoutAList)
{
    {
        // Scoped so that the first page is destroyed before the second is shown.
        LeftoversPage page(model);
        page.show();
        EXPECT_TRUE(model.isFindingLeftovers());
        ASSERT_TRUE(waitFor([this] { return !model.isFindingLeftovers(); }));
        // The search leaves an empty list rather than none, so the next page starts no search.
        EXPECT_EQ(model.leftovers(), QList<Leftover>());  // an empty home
    }
    LeftoversPage again(model);
    again.show();
    EXPECT_FALSE(model.isFindingLeftovers());
    EXPECT_TRUE(shows(&again, u"No leftovers found."_s));
}

TEST_F(LeftoversPageTest, ALongListMakesRowsAsThePageScrolls)
{
    QList<Leftover> many;
    // Two thousand entries of 100 bytes each give 200,000 bytes, shown as "200 KB" after the
    // locale-formatted count.
    for (int i = 0; i < 2000; ++i)
        many.append(leftover(u"org.gone%1.tool"_s.arg(i), 100, {u"Tool"_s, AppNames::Source::guessed},
                             {u"/h/Library/Caches/org.gone%1.tool"_s.arg(i)}));
    model.setLeftovers(many);
    LeftoversPage page(model);
    page.resize(800, 600);
    page.show();
    QCoreApplication::processEvents();
    LeftoversView &view = *page.view();
    // After the first layout only some rows exist, fewer than 200 of the 2000.
    EXPECT_GT(view.builtRows(), 0);
    EXPECT_LT(view.builtRows(), 200);
    EXPECT_TRUE(shows(&view, QLocale().toString(2000) + u" found, 200 KB in all."_s));

    // Scrolling to the end makes the rest, in order; ticks and Select All cover every entry.
    for (int turn = 0; turn < 200 && view.builtRows() < 2000; ++turn) {
        // Each turn scrolls to the end and lets the view build more rows. The number of turns is
        // capped at 200 so a stalled view cannot loop forever.
        page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(view.builtRows(), 2000);
    const QList<LeftoverRow *> rows = view.rows()->findChildren<LeftoverRow *>();
    // The last built row is the last entry, so rows keep the list's order.
    EXPECT_EQ(rows.last()->leftover().bundleID, u"org.gone1999.tool"_s);
    button(&view, u"Select All"_s)->click();
    EXPECT_EQ(model.leftoverSelection().size(), 2000);
}
