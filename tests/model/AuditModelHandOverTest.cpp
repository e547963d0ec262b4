/*
 * Checks the hand-over checklist in AuditModel. One part is how a step's status, set with
 * setHandOverStatus or found by refreshHandOver, combines with the user's tick in handOverDone.
 * The other is how ticks are kept in Defaults under "handOverTicked" as a sorted string list and
 * read back by later models or a fresh Defaults. In demo mode ticks change only in memory.
 */
#include "model/AuditModel.h"
#include "fakes/FakeTools.h"
#include "fixtures/WaitFor.h"
#include "platform/Defaults.h"
#include "tools/HandOver.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = HandOverStatus::Kind;

class AuditModelHandOver : public testing::Test
{
protected:
    // Reads the raw stored tick list, without going through a model.
    QVariant stored() const { return defaults.value(u"handOverTicked"_s); }

    QTemporaryDir dir;
    Defaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
};

// Looks up a step by id in HandOver::steps(); it returns a default-built step if no id matches.
HandOverStep step(const QString &id)
{
    for (const HandOverStep &step : HandOver::steps()) {
        if (step.id == id)
            return step;
    }
    return {};
}

} // namespace

TEST_F(AuditModelHandOver, ADecisiveStatusWinsOverTheTick)
{
    AuditModel model(defaults);
    model.setHandOverStatus({
        {u"icloud"_s, {Kind::toDo, u"Signed in"_s}},
        {u"bluetooth"_s, {Kind::done, u"None paired"_s}},
        {u"backup"_s, {Kind::note, u"Backup disk set up; check the last backup finished"_s}},
    });
    struct Case
    {
        const char *id;
        bool ticked;
        bool done;
    };
    const Case cases[] = {
        {"icloud", true, false},  {"icloud", false, false}, {"bluetooth", false, true}, {"bluetooth", true, true},
        {"backup", true, true},   {"backup", false, false}, {"music", true, true},      {"music", false, false},
    };
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        model.setHandOverTicked(c.ticked ? QSet<QString>{id} : QSet<QString>{});
        EXPECT_EQ(model.handOverDone(step(id)), c.done) << c.id << " ticked " << c.ticked;
    }
}

TEST_F(AuditModelHandOver, TicksAreKeptSortedAcrossModels)
{
    // A stored id that no current step has ("retired-step") is still read and kept.
    defaults.setValue(u"handOverTicked"_s, QStringList{u"retired-step"_s});
    {
        AuditModel model(defaults);
        EXPECT_EQ(model.handOverTicked(), QSet<QString>{u"retired-step"_s});
        model.setHandOverTicked(model.handOverTicked() + QSet<QString>{u"music"_s});
        model.setHandOverTicked(model.handOverTicked() + QSet<QString>{u"backup"_s});
        // Each change is written at once, in sorted order.
        EXPECT_EQ(stored().toStringList(), (QStringList{u"backup"_s, u"music"_s, u"retired-step"_s}));
    }
    AuditModel next(defaults);
    EXPECT_EQ(next.handOverTicked(), (QSet<QString>{u"backup"_s, u"music"_s, u"retired-step"_s}));
    next.setHandOverTicked({});
    // Clearing all ticks stores an empty list; the key stays in the defaults.
    EXPECT_TRUE(defaults.contains(u"handOverTicked"_s));
    EXPECT_EQ(defaults.texts(u"handOverTicked"_s), QStringList());
    EXPECT_TRUE(AuditModel(defaults).handOverTicked().isEmpty());
}

// The ticks a new start of the application reads are the ones ticked, however many.
TEST_F(AuditModelHandOver, TicksReadBackInTheNextProcess)
{
    const QSet<QString> cases[] = {{}, {u"music"_s}, {u"music"_s, u"backup"_s, u"erase"_s}, {u"icloud"_s}};
    for (const QSet<QString> &ticked : cases) {
        SCOPED_TRACE(QStringList(ticked.cbegin(), ticked.cend()).join(u' ').toStdString());
        // A short-lived model writes the ticks, and a second Defaults over the same INI file reads
        // them back as a new start would.
        AuditModel(defaults).setHandOverTicked(ticked);
        Defaults next(std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat));
        EXPECT_EQ(AuditModel(next).handOverTicked(), ticked);
    }
}

TEST_F(AuditModelHandOver, DemoModeTicksOnScreenOnly)
{
    defaults.setValue(u"handOverTicked"_s, QStringList{u"music"_s});
    AuditModel model(defaults);
    model.setDemo(DemoData{});
    model.setHandOverTicked({u"music"_s, u"erase"_s});
    EXPECT_EQ(model.handOverTicked(), (QSet<QString>{u"music"_s, u"erase"_s}));
    // In demo mode the ticks on screen change, but the stored list does not.
    EXPECT_EQ(stored().toStringList(), QStringList{u"music"_s});
}

TEST_F(AuditModelHandOver, ARefreshPublishesTheThreeChecks)
{
    FakeTools tools;
    tools.fake(Tool::Defaults, u"AccountID = \"ann@example.com\";"_s);
    // One Bluetooth entry with no paired devices gives done, "None paired".
    tools.fake(Tool::SystemProfiler, uR"({"SPBluetoothDataType":[{}]})"_s);
    // With tmutil missing, the backup check has an empty status.
    tools.missing(Tool::Tmutil);
    AuditModel model(defaults);
    model.refreshHandOver();
    // The checks run in the background; the status map stays empty until they are published.
    ASSERT_TRUE(waitFor([&] { return !model.handOverStatus().isEmpty(); }));
    EXPECT_EQ(model.handOverStatus(), (AuditModel::HandOverStatuses{
                                          {u"icloud"_s, {Kind::toDo, u"Signed in"_s}},
                                          {u"bluetooth"_s, {Kind::done, u"None paired"_s}},
                                          {u"backup"_s, {}},
                                      }));
}
