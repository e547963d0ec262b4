/*
 * Tests how AuditModel loads remembered addresses from the home's store and how ticks, reviews and
 * clean-ups follow that list. Each test writes the store as a real SQLite file with makeStore,
 * then loads through load, which waits for one more rememberedAddressesChanged signal than before
 * the call. Members are built in declaration order, so dir exists before defaults and home exists
 * before the model. Members are also destroyed in reverse order, so the model goes before the fake
 * tools and the home.
 */
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"
#include "tools/RememberedAddresses.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class AuditModelAddresses : public testing::Test
{
protected:
    // Every test in this fixture gets a ps that prints nothing and succeeds.
    AuditModelAddresses() { tools.fake(Tool::Ps); }

    QString store() const { return home.path(QString::fromLatin1(RememberedAddresses::kStore)); }
    // One recent per address, newest first.
    void makeStore(const QStringList &addresses)
    {
        // Removed first so each call starts a fresh database instead of adding rows to the
        // previous one.
        QFile::remove(store());
        QString sql = MacHome::recentsSchema();
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            // Row i gets ROWID i + 1 and last_date 700000000 − i (700000000, 699999999, …), so the
            // first address is the newest. Its contact row points at that same ROWID.
            sql += u"INSERT INTO recents(ROWID,bundle_identifier,last_date) VALUES(%1,'com.apple.mail',%2);"_s.arg(i + 1).arg(
                700'000'000 - i);
            sql += u"INSERT INTO contacts(recent_id,address,kind) VALUES(%1,%2,'email');"_s.arg(i + 1).arg(MacHome::sqlText(addresses[i]));
        }
        Fixture::sqlite(store(), sql);
    }
    // Each load here changes the list.
    void load()
    {
        // Waits for the count of change signals to grow, not for a particular list, so a load that
        // left the list unchanged would make this wait time out.
        const int loads = loaded;
        model.loadRememberedAddresses();
        ASSERT_TRUE(waitFor([&] { return loaded > loads; }));
    }
    QStringList ids() const
    {
        QStringList result;
        // A model with no list yet (nullopt) yields no ids.
        for (const RememberedAddress &address : model.rememberedAddresses().value_or(QList<RememberedAddress>()))
            result.append(address.id());
        return result;
    }

    TempHome home;
    FakeTools tools;
    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    AuditModel model{defaults, Cleaner::forHome(home.root())};
    int loaded = 0;
    // Connected during construction, so loaded counts every change for the whole test.
    QMetaObject::Connection counter =
        QObject::connect(&model, &AuditModel::rememberedAddressesChanged, [this] { ++loaded; });
};

} // namespace

TEST_F(AuditModelAddresses, ALoadListsTheStoreAndKeepsTheTicksOfWhatIsStillThere)
{
    EXPECT_TRUE(model.canReadAddresses());
    // Before any load the list is none, which is not the same as empty.
    EXPECT_FALSE(model.rememberedAddresses());
    EXPECT_TRUE(model.addressSelection().isEmpty());

    makeStore({u"ann@example.com"_s, u"Bob@Example.com"_s, u"cy@example.com"_s});
    model.setAddressSelection({u"bob@example.com"_s, u"cy@example.com"_s, u"gone@example.com"_s});
    load();
    EXPECT_TRUE(model.canReadAddresses());
    EXPECT_EQ(ids(), (QStringList{u"ann@example.com"_s, u"bob@example.com"_s, u"cy@example.com"_s}));
    EXPECT_EQ(model.addressSelection(), (QSet<QString>{u"bob@example.com"_s, u"cy@example.com"_s}));

    makeStore({u"ann@example.com"_s, u"bob@example.com"_s});
    load();
    EXPECT_EQ(model.addressSelection(), QSet<QString>{u"bob@example.com"_s});
}

TEST_F(AuditModelAddresses, AnUnreadableStoreGivesAnEmptyListNotNone)
{
    makeStore({u"ann@example.com"_s});
    load();
    model.setAddressSelection({u"ann@example.com"_s});

    // Bytes that are not a database make the read fail: the list becomes empty rather than none,
    // canReadAddresses turns false, and every tick is cleared.
    Fixture::writeFile(store(), "not a database");
    load();
    EXPECT_FALSE(model.canReadAddresses());
    EXPECT_EQ(model.rememberedAddresses(), QList<RememberedAddress>());
    EXPECT_TRUE(model.addressSelection().isEmpty());
}

TEST_F(AuditModelAddresses, TheNewestLoadStartedWins)
{
    makeStore({u"ann@example.com"_s});
    // The first read waits until released, then prints what it would have read before the change.
    tools.fakeScript(Tool::Sqlite3, u"WORK='%1'\nif mkdir \"$WORK/first\" 2>/dev/null; then touch \"$WORK/started\"; "
                                    u"while [ -e \"$WORK/hold\" ]; do sleep 0.02; done; printf 'old@example.com\\037\\037\\037\\037\\n'; "
                                    u"else printf 'new@example.com\\037\\037\\037\\037\\n'; fi"_s.arg(dir.path()));
    // hold must exist before the first load starts; otherwise the first read would print at once
    // and could finish first.
    Fixture::writeFile(dir.filePath(u"hold"_s), {});
    model.loadRememberedAddresses();
    // Waits until the first read is blocked inside the script, so the second load surely starts
    // after it.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dir.filePath(u"started"_s)); }));
    load();
    EXPECT_EQ(ids(), QStringList{u"new@example.com"_s});

    QFile::remove(dir.filePath(u"hold"_s));
    // After the held read finishes, its older result is dropped, because a newer load had already
    // started.
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(ids(), QStringList{u"new@example.com"_s});
}

TEST_F(AuditModelAddresses, ReviewMeasuresOnePlanForTheTickedAddressesInListOrder)
{
    makeStore({u"ann@example.com"_s, u"Bob@Example.com"_s, u"cy@example.com"_s});
    load();
    model.setAddressSelection({u"cy@example.com"_s, u"bob@example.com"_s, u"gone@example.com"_s});

    model.reviewForgetAddresses();
    EXPECT_TRUE(model.isCleaning());
    ASSERT_TRUE(waitFor([this] { return !model.isCleaning(); }));

    ASSERT_TRUE(model.cleanupReview());
    EXPECT_TRUE(model.cleanupReview()->guides.isEmpty());
    ASSERT_EQ(model.cleanupReview()->plans.size(), 1);
    const CleanupPlan &plan = model.cleanupReview()->plans.first();
    EXPECT_EQ(plan.title, u"Forget 2 remembered addresses"_s);
    EXPECT_EQ(plan.rows, 2);
    EXPECT_EQ(plan.steps.first(), RememberedAddresses::plan({u"Bob@Example.com"_s, u"cy@example.com"_s}, home.root()).steps.first());
    EXPECT_TRUE(model.appsToQuitForReview().isEmpty());

    const QUuid first = model.cleanupReview()->id;
    // A review asked for while cleaning is ignored, and so is one whose only tick matches nothing
    // listed; either way the first review's id stays.
    model.setIsCleaning(true);
    model.reviewForgetAddresses();
    model.setIsCleaning(false);
    model.setAddressSelection({u"gone@example.com"_s});
    model.reviewForgetAddresses();
    EXPECT_FALSE(model.isCleaning());
    EXPECT_EQ(model.cleanupReview()->id, first);
}

TEST_F(AuditModelAddresses, ACleanUpReadsALoadedListAgain)
{
    const QString script = dir.filePath(u"mac-cairn-watch.sh"_s);
    // The audit script only reports done, so the audit that follows the clean-up ends quickly.
    Fixture::writeFile(script, "printf '%s\\n' '{\"t\":\"done\",\"needFullDiskAccess\":false}'\n");
    AuditRunner::setScriptOverride(script);
    makeStore({u"ann@example.com"_s, u"bob@example.com"_s});
    load();
    model.setAddressSelection({u"ann@example.com"_s, u"bob@example.com"_s});

    makeStore({u"bob@example.com"_s});
    // Even with no plans, the clean-up reads a list that was already loaded again, and the ticks
    // shrink to what the new store holds.
    model.performCleanup({});
    ASSERT_TRUE(waitFor([&] { return ids() == QStringList{u"bob@example.com"_s}; }));
    EXPECT_EQ(model.addressSelection(), QSet<QString>{u"bob@example.com"_s});
    // Also waits for the audit after the clean-up, so the script override is reset only once that
    // audit has stopped using it.
    ASSERT_TRUE(waitFor([&] { return !model.isRunning(); }));
    AuditRunner::setScriptOverride({});
}
