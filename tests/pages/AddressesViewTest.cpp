/*
 * Drives AddressesView against an AuditModel whose remembered addresses come from a SQLite store
 * written into the fixture's home, covering the loading spinner, the summary and row texts, the
 * protected and empty states, picking unused addresses by age, and reviewing ticked ones. The
 * fixture fakes the Ps tool and builds the store only when a test calls makeStore. showList shows
 * the view and waits until the model holds a list, so every test that reads rows depends on that
 * wait. Rows are read back from the LazyColumn's built rows, each rendered as its title or as
 * "title / detail".
 */
#include "pages/AddressesView.h"
#include "fakes/FakeTools.h"
#include "fixtures/FindWidget.h"
#include "fixtures/MacHome.h"
#include "fixtures/WindowFixture.h"
#include "tools/RememberedAddresses.h"
#include "widgets/CheckRow.h"
#include "widgets/LazyColumn.h"
#include "widgets/Spinner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>

using namespace Qt::StringLiterals;

using FindWidget::button;

namespace {

// True only when a label with exactly this text exists and is visible relative to the view, so a
// label that exists but is hidden counts as not shown.
bool shows(QWidget &view, const QString &text)
{
    const QLabel *label = FindWidget::label(view, text);
    return label && label->isVisibleTo(&view);
}

QStringList rows(const AddressesView &view)
{
    QStringList result;
    for (QWidget *row : view.rows()->builtRows()) {
        // Each built row is expected to hold a CheckRow, whose title and detail are the texts the
        // user reads.
        const CheckRow *check = row->findChild<CheckRow *>();
        result.append(check->detail().isEmpty() ? check->title() : check->title() + u" / "_s + check->detail());
    }
    return result;
}

class AddressesPageTest : public WindowFixture
{
protected:
    // Registers a fake for Tool::Ps before any test body runs.
    AddressesPageTest() { tools.fake(Tool::Ps); }

    // Points at the store at RememberedAddresses::kStore inside the fixture's home. makeStore, and
    // the tests that delete or rewrite the file, all use this one path.
    QString store() const { return home.path(QString::fromLatin1(RememberedAddresses::kStore)); }
    // Bob wrote 10 days ago, Ann 200 days ago, Carol at no known time.
    void makeStore()
    {
        // Turns an age in days into the store's timestamp text: the current UTC time moved back
        // that many days, in seconds since the epoch, minus the fixed offset subtracted here.
        const auto daysAgo = [](int days) {
            return QString::number(QDateTime::currentDateTimeUtc().addDays(-days).toSecsSinceEpoch() - 978'307'200);
        };
        // Fills %1 and %2 with the two daysAgo values. ROWID 1 (Mail, 10 days) is Bob, ROWID 2
        // (Messages, 200 days) is Ann with an empty name, and ROWID 3 (Mail, NULL date) is Carol.
        Fixture::sqlite(store(), MacHome::recentsSchema() + uR"(
INSERT INTO recents(ROWID,bundle_identifier,last_date) VALUES (1,'com.apple.mail',%1), (2,'com.apple.MobileSMS',%2), (3,'com.apple.mail',NULL);
INSERT INTO contacts(recent_id,address,display_name,kind) VALUES (1,'bob@example.com','Bob','email'), (2,'ann@example.com','','email'),
  (3,'carol@example.org','Carol','email');
)"_s.arg(daysAgo(10), daysAgo(200)));
    }
    void showList(AddressesView &view)
    {
        view.show();
        // An ASSERT inside a helper only returns from the helper, so on a timeout the test is
        // marked failed but the caller carries on.
        ASSERT_TRUE(waitFor([&] { return model.rememberedAddresses().has_value(); }));
    }

    FakeTools tools;
};

} // namespace

TEST_F(AddressesPageTest, TheFirstVisitLoadsAndLaterVisitsShowTheListAtOnce)
{
    makeStore();
    {
        AddressesView view(model);
        view.show();
        // The spinner shows right after show, before the background load has produced a list.
        EXPECT_TRUE(view.findChild<Spinner *>()->isVisibleTo(&view));
        ASSERT_TRUE(waitFor([&] { return model.rememberedAddresses().has_value(); }));
        EXPECT_TRUE(shows(view, u"3 remembered, most recent first"_s));
        // Rows are ordered by recency: Bob (10 days) comes before Ann (200 days), and Carol, who
        // has no date, comes last.
        EXPECT_EQ(rows(view), (QStringList{u"Bob / bob@example.com"_s, u"ann@example.com"_s, u"Carol / carol@example.org"_s}));
    }
    // With the file deleted, the second view can only show rows the model already holds.
    QFile::remove(store());
    AddressesView again(model);
    again.show();
    // A single event pass is enough, because no load has to run again.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(again).size(), 3);
    // canReadAddresses stays true although the file is gone, since no new load was attempted.
    EXPECT_TRUE(model.canReadAddresses());
}

TEST_F(AddressesPageTest, AnUnreadableOrEmptyStoreSaysSo)
{
    AddressesView view(model);
    // No store was written, so the load finds nothing readable and the view explains the
    // protection instead of saying the list is empty.
    showList(view);
    EXPECT_FALSE(model.canReadAddresses());
    EXPECT_TRUE(shows(view, u"macOS protects this list"_s));
    EXPECT_FALSE(shows(view, u"No remembered addresses."_s));
    EXPECT_FALSE(button(view, u"Look Again"_s)->isVisibleTo(&view));
    // The access button only raises a flag on the model, which the test reads back.
    button(view, u"Set Up Full Disk Access…"_s)->click();
    EXPECT_TRUE(model.showAccessSetup());

    // A schema with no rows makes the store readable but empty. A fresh load then switches the
    // view to the empty message and hides the access button.
    Fixture::sqlite(store(), MacHome::recentsSchema());
    model.loadRememberedAddresses();
    ASSERT_TRUE(waitFor([&] { return model.canReadAddresses(); }));
    EXPECT_TRUE(shows(view, u"No remembered addresses."_s));
    EXPECT_FALSE(button(view, u"Set Up Full Disk Access…"_s)->isVisibleTo(&view));
}

TEST_F(AddressesPageTest, SelectUnusedAddsTheShownOldAndUndatedAddresses)
{
    makeStore();
    AddressesView view(model);
    showList(view);
    // The window starts at 365 days, and with nothing ticked Review starts disabled.
    EXPECT_EQ(view.unusedDays(), 365);
    EXPECT_FALSE(button(view, u"Review…"_s)->isEnabled());

    view.setUnusedDays(182);
    model.setAddressSelection({u"gone@example.com"_s});
    button(view, u"Select Unused For"_s)->click();
    EXPECT_EQ(model.addressSelection(), (QSet<QString>{u"gone@example.com"_s, u"ann@example.com"_s, u"carol@example.org"_s}));
    // Changing the window afterwards does not untick what was already selected.
    view.setUnusedDays(365);
    EXPECT_TRUE(model.addressSelection().contains(u"ann@example.com"_s));

    // The filter matches names and addresses in any case; hidden rows are neither added nor kept from "Select None".
    view.filterField()->setText(u"BOB"_s);
    EXPECT_EQ(rows(view), QStringList{u"Bob / bob@example.com"_s});
    // The summary still counts all three addresses while only one row is shown.
    EXPECT_TRUE(shows(view, u"3 remembered, most recent first"_s));
    view.filterField()->setText(u"nobody"_s);
    EXPECT_TRUE(rows(view).isEmpty());
    // Snapshot taken with no visible row, to show that Select Unused then changes nothing.
    const QSet<QString> before = model.addressSelection();
    button(view, u"Select Unused For"_s)->click();
    EXPECT_EQ(model.addressSelection(), before);
    button(view, u"Select None"_s)->click();
    EXPECT_TRUE(model.addressSelection().isEmpty());
}

TEST_F(AddressesPageTest, ReviewForgetsTheTickedAddress)
{
    makeStore();
    AddressesView view(model);
    showList(view);
    // Row 1 is Ann's because of the recency order. Ticking its CheckRow writes straight into the
    // model's selection.
    view.rows()->builtRows().at(1)->findChild<CheckRow *>()->setChecked(true);
    EXPECT_EQ(model.addressSelection(), QSet<QString>{u"ann@example.com"_s});
    ASSERT_TRUE(button(view, u"Review…"_s)->isEnabled());

    button(view, u"Review…"_s)->click();
    // Review disables itself while the plan is built and enables again once the model holds a
    // cleanup review.
    EXPECT_FALSE(button(view, u"Review…"_s)->isEnabled());
    ASSERT_TRUE(waitFor([&] { return model.cleanupReview().has_value(); }));
    // The first plan's title names the ticked address.
    EXPECT_EQ(model.cleanupReview()->plans.first().title, u"Forget ann@example.com"_s);
    EXPECT_TRUE(button(view, u"Review…"_s)->isEnabled());
}
