/*
 * Checks the scheduled clean-up editor. It covers how the editor bounds and stores the schedule in
 * defaults, leaves the defaults untouched in a demo session, decides when Turn On is allowed,
 * reads the agent's state on a worker thread, and reports refusals, the last run and the launchd
 * states. Most tests hand the editor an Agent built from closures over this fixture's on flag,
 * refusal text and program path, so a test steers the answers by setting those fields before
 * pressing the switch. A test waits with read or press before checking labels, because the state
 * arrives from another thread. The last test uses the live agent, with launchctl's answers set by
 * fakeLaunchctl.
 */
#include "CleanupUiFixture.h"

#include "cleanup_ui/ScheduleView.h"
#include "fakes/FakeLaunchctl.h"
#include "fakes/FakeTools.h"
#include "fakes/OpenedUrls.h"
#include "fixtures/KeyTyping.h"
#include "widgets/CheckRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QThread>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace ScheduledCleanup;

namespace {

class ScheduleViewTest : public CleanupUiFixture
{
protected:
    // Each editor reads the agent's state on a worker, which uses this fixture.
    ~ScheduleViewTest() override { waitForWorkers(); }

    ScheduledCleanupView::Agent agent()
    {
        // Turning on returns the refusal, if one is set, and leaves on as it was; otherwise it
        // sets on. A test can therefore mimic a refused agent that stays registered by setting on
        // itself.
        return {[this]() -> std::optional<QString> {
                    if (refusal)
                        return refusal;
                    on = true;
                    return std::nullopt;
                },
                [this] { on = false; },
                [this] { return on ? AgentStatus::Enabled : AgentStatus::NotRegistered; }, programPath};
    }
    // Until the editor has the agent's state, which it reads off the window's thread.
    static bool read(const ScheduledCleanupView &editor)
    {
        // Returns false if waitFor gives up before the read ends, so callers can ASSERT on it.
        return waitFor([&editor] { return !editor.isReadingStatus(); });
    }
    // Presses the switch and waits for the state read after it.
    static bool press(ScheduledCleanupView &editor)
    {
        editor.switchButton()->click();
        return read(editor);
    }

    // Atomic because the status closure reads it on the editor's worker thread while the test
    // writes it.
    std::atomic<bool> on = false;
    std::optional<QString> refusal;
    QString programPath = u"/Applications/Vellumark.app/Contents/MacOS/Vellumark"_s;
};

// The dates of the US English locale for the life of the value.
struct UsEnglish
{
    UsEnglish() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~UsEnglish() { QLocale::setDefault(before); }
    // Initialized before the constructor body runs, so it holds the default locale from before the
    // change and is restored on destruction.
    const QLocale before;
};

} // namespace

TEST_F(ScheduleViewTest, EveryIsBoundedByItsUnit)
{
    const struct
    {
        qint64 every;
        Unit unit;
        qint64 stored;
    } cases[] = {
        {0, Unit::Hours, 1}, {-5, Unit::Days, 1}, {100, Unit::Hours, 72}, {72, Unit::Hours, 72},
        {48, Unit::Days, 30}, {31, Unit::Weeks, 30}, {30, Unit::Weeks, 30}, {6, Unit::Days, 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScheduledCleanupView::bounded({c.every, c.unit, 10}).every, c.stored) << c.every;
}

// What the user types into the number field is kept within the unit's range, stored and shown.
TEST_F(ScheduleViewTest, ATypedNumberIsBoundedByItsUnit)
{
    const struct
    {
        Unit unit;
        QString typed;
        qint64 stored;
    } cases[] = {
        {Unit::Hours, u"100"_s, 72}, {Unit::Hours, u"80"_s, 72}, {Unit::Hours, u"-3"_s, 1},
        {Unit::Hours, u"0"_s, 1},    {Unit::Hours, u"48"_s, 48}, {Unit::Days, u"100"_s, 30},
        {Unit::Days, u"31"_s, 30},   {Unit::Days, u"0"_s, 1},    {Unit::Days, u"7"_s, 7},
        {Unit::Weeks, u"45"_s, 30},  {Unit::Weeks, u"-12"_s, 1}, {Unit::Weeks, u"2"_s, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + rawValue(c.unit).toStdString());
        // Starts from an every of 5 and an hour of 9, so the check below also shows that typing
        // keeps the stored hour.
        ScheduledCleanup::setSchedule({5, c.unit, 9}, defaults, Session::Real);
        ScheduledCleanupView editor(defaults, agent(), Session::Real);
        editor.show();
        QSpinBox *field = editor.everyField();
        // Selecting all first makes the typed text replace the old number; Return commits it.
        field->selectAll();
        KeyTyping::type(field, c.typed);
        KeyTyping::press(field, Qt::Key_Return);
        // Both the stored value and the field's text are bounded: "80" in hours is stored and
        // shown as 72.
        EXPECT_EQ(schedule(defaults), (Schedule{c.stored, c.unit, 9}));
        EXPECT_EQ(field->text(), QString::number(c.stored));
    }
}

TEST_F(ScheduleViewTest, StartsFromTheStoredSettingsAndStoresEveryChange)
{
    ScheduledCleanupView editor(defaults, agent(), Session::Real);
    editor.show();
    // Nothing stored: the download log and thumbnails, keep nothing, every week after 10:00.
    QStringList ticked;
    for (CheckRow *row : editor.itemRows()) {
        if (row->isChecked())
            ticked.append(row->title());
    }
    EXPECT_EQ(ticked, (QStringList{u"The download log"_s, u"Quick Look thumbnails"_s}));
    EXPECT_EQ(editor.keepPicker()->currentText(), u"Nothing"_s);
    EXPECT_EQ(editor.everyField()->value(), 1);
    EXPECT_EQ(editor.unitPicker()->currentText(), u"week"_s);
    EXPECT_EQ(editor.hourPicker()->currentText(), u"10:00"_s);

    editor.unitPicker()->setCurrentIndex(0);
    // 48 fits the hours range, so it is kept while the unit is hours.
    editor.everyField()->setValue(48);
    EXPECT_EQ(editor.unitPicker()->currentText(), u"hours"_s);
    EXPECT_FALSE(editor.hourPicker()->isVisible()) << "no hour for an hourly schedule";
    editor.unitPicker()->setCurrentIndex(1);
    // Switching to days re-bounds the kept 48 to the days limit of 30 and stores it with the
    // default hour.
    EXPECT_EQ(editor.everyField()->value(), 30);
    EXPECT_EQ(schedule(defaults), (Schedule{30, Unit::Days, 10}));
    EXPECT_TRUE(editor.hourPicker()->isVisible());

    editor.itemRows().at(2)->box()->click();  // browser history
    editor.keepPicker()->setCurrentIndex(2);
    // What the headless run reads is what the page stored.
    EXPECT_EQ(items(defaults), (QSet<Item>{Item::DownloadLog, Item::BrowserHistory, Item::Thumbnails}));
    // Index 2 of the keep picker is stored as a week.
    EXPECT_EQ(keep(defaults), Keep::Week);

    // A fresh editor on the same defaults shows what the first one stored.
    ScheduledCleanupView again(defaults, agent(), Session::Real);
    EXPECT_EQ(again.everyField()->value(), 30);
    EXPECT_EQ(again.keepPicker()->currentText(), u"The last week"_s);
}

// A demo session shows the changes and stores none of them: the real schedule stays as it was.
TEST_F(ScheduleViewTest, ADemoSessionStoresNothing)
{
    EXPECT_EQ(ScheduleView::session(model), Session::Real);
    model.setDemo(DemoData{});
    // Any demo data in the model makes the session a demo.
    EXPECT_EQ(ScheduleView::session(model), Session::Demo);

    ScheduledCleanupView editor(defaults, agent(), ScheduleView::session(model));
    editor.show();
    editor.unitPicker()->setCurrentIndex(0);
    editor.itemRows().at(2)->box()->click();  // browser history
    editor.keepPicker()->setCurrentIndex(2);
    EXPECT_TRUE(editor.itemRows().at(2)->isChecked());
    // The stored schedule is still the default, although the editor shows hours and a ticked row.
    EXPECT_EQ(schedule(defaults), Schedule{});
    EXPECT_EQ(items(defaults), (QSet<Item>{Item::DownloadLog, Item::Thumbnails}));
    EXPECT_EQ(keep(defaults), Keep::Nothing);
}

TEST_F(ScheduleViewTest, TurnOnNeedsItemsAndAPlaceOfItsOwn)
{
    const struct
    {
        bool anyItem;
        bool translocated;
        bool enabled;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto &c : cases) {
        setItems(c.anyItem ? QSet<Item>{Item::Thumbnails} : QSet<Item>{}, defaults, Session::Real);
        programPath = c.translocated ? u"/private/var/folders/x/AppTranslocation/ABC/d/Vellumark.app/Contents/MacOS/V"_s
                                     : u"/Applications/Vellumark.app/Contents/MacOS/Vellumark"_s;
        ScheduledCleanupView editor(defaults, agent(), Session::Real);
        editor.show();
        ASSERT_TRUE(read(editor));
        EXPECT_EQ(editor.switchButton()->text(), u"Turn On"_s);
        EXPECT_EQ(editor.switchButton()->isEnabled(), c.enabled);
        EXPECT_EQ(editor.moveLabel()->isVisible(), c.translocated);
        EXPECT_EQ(editor.keepPicker()->isEnabled(), false) << "only thumbnails or nothing ticked";
    }
}

// Until the agent's state is known the page claims neither on nor off, and offers no switch.
TEST_F(ScheduleViewTest, TheStatusIsReadOffTheWindowsThread)
{
    std::atomic<bool> asked = false;
    std::atomic<bool> answer = false;
    ScheduledCleanupView::Agent slow = agent();
    // Blocks the worker until the test sets answer, so the test can look at the page while the
    // read is still pending.
    slow.status = [&] {
        asked = true;
        while (!answer)
            QThread::yieldCurrentThread();
        return on ? AgentStatus::Enabled : AgentStatus::NotRegistered;
    };
    // Releases the worker and waits for it even when an ASSERT ends the test early. Otherwise the
    // worker would spin on forever or outlive the locals it captures by reference.
    const auto answerAtLast = qScopeGuard([&] {
        answer = true;
        waitForWorkers();
    });
    on = true;
    ScheduledCleanupView editor(defaults, slow, Session::Real);
    editor.show();
    ASSERT_TRUE(waitFor([&] { return asked.load(); }));
    EXPECT_TRUE(editor.isReadingStatus());
    EXPECT_EQ(editor.statusLabel()->text(), QString());
    EXPECT_FALSE(editor.switchButton()->isVisible());
    // The switch's place while it is hidden, compared with where it shows up after the read.
    const QRect room = editor.switchButton()->geometry();
    answer = true;
    ASSERT_TRUE(read(editor));
    EXPECT_EQ(editor.statusLabel()->text(), u"On: every week, after 10:00."_s);
    EXPECT_EQ(editor.switchButton()->text(), u"Turn Off"_s);
    EXPECT_TRUE(editor.switchButton()->isVisible());

    // Read again after Turn Off: no switch meanwhile, as on opening, and nothing else moves.
    asked = false;
    answer = false;
    const QRect status = editor.statusLabel()->geometry();
    editor.switchButton()->click();
    ASSERT_TRUE(waitFor([&] { return asked.load(); }));
    EXPECT_TRUE(editor.isReadingStatus());
    EXPECT_FALSE(editor.switchButton()->isVisible()) << editor.switchButton()->text().toStdString();
    QCoreApplication::processEvents();
    // The status label keeps its place while the switch is hidden, so hiding the switch does not
    // shift the layout.
    EXPECT_EQ(editor.statusLabel()->geometry().top(), status.top());
    answer = true;
    ASSERT_TRUE(read(editor));
    EXPECT_EQ(editor.statusLabel()->text(), u"Off."_s);
    EXPECT_EQ(editor.switchButton()->text(), u"Turn On"_s);
    EXPECT_TRUE(editor.switchButton()->isVisible());
    // After the read, the switch shows up in the room it held while hidden.
    EXPECT_EQ(editor.switchButton()->y(), room.y());
}

// The number field is as wide as a short number beside its arrows, whatever numbers it may take.
TEST_F(ScheduleViewTest, TheNumberFieldIsNarrowBesideItsStepper)
{
    ScheduledCleanupView editor(defaults, agent(), Session::Real);
    editor.resize(700, editor.sizeHint().height());
    editor.show();
    ASSERT_TRUE(read(editor));
    QSpinBox *field = editor.everyField();
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.rect = field->rect();
    option.frame = field->hasFrame();
    option.buttonSymbols = field->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
                         | QStyle::SC_SpinBoxDown;
    const QRect up = field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, field);
    EXPECT_EQ(up.left(), 44) << "field " << field->width() << " wide";
    // Still room for the largest number of days or weeks.
    const QRect number = field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, field);
    // The edit area still fits "30", the top of the days and weeks range.
    EXPECT_GE(number.width(), field->fontMetrics().horizontalAdvance(u"30"_s));
}

TEST_F(ScheduleViewTest, RefusalStaysThroughTurnOffAndStatusShowsTheLastRun)
{
    ScheduledCleanupView editor(defaults, agent(), Session::Real);
    editor.show();
    ASSERT_TRUE(read(editor));
    EXPECT_EQ(editor.statusLabel()->text(), u"Off."_s);

    refusal = u"Input/output error"_s;
    ASSERT_TRUE(press(editor));
    // The refusal is shown after a failure prefix.
    EXPECT_EQ(editor.failureLabel()->text(), u"macOS didn't accept the schedule: Input/output error"_s);
    // The status is read again after the refusal; on was never set, so the switch still offers
    // Turn On.
    EXPECT_EQ(editor.switchButton()->text(), u"Turn On"_s) << "the status is read again: still off";

    refusal.reset();
    ASSERT_TRUE(press(editor));
    // A successful Turn On hides the earlier failure text.
    EXPECT_FALSE(editor.failureLabel()->isVisible()) << "a success clears it";
    EXPECT_EQ(editor.statusLabel()->text(), u"On: every week, after 10:00."_s);
    // No last run is stored yet, so that label stays hidden.
    EXPECT_FALSE(editor.lastRunLabel()->isVisible()) << "never ran";
    EXPECT_EQ(editor.switchButton()->text(), u"Turn Off"_s);
    ASSERT_TRUE(press(editor));

    // A refusal that left the agent registered: the text stays when it is turned off.
    refusal = u"Operation not permitted"_s;
    on = true;
    ScheduledCleanupView partly(defaults, agent(), Session::Real);
    partly.show();
    ASSERT_TRUE(read(partly));
    ASSERT_TRUE(press(partly));  // Turn Off
    EXPECT_EQ(partly.switchButton()->text(), u"Turn On"_s);
    // Set by hand before Turn On so that, while the refusal is returned, the status still reads as
    // registered.
    on = true;
    ASSERT_TRUE(press(partly));  // Turn On: refused, yet registered
    EXPECT_EQ(partly.switchButton()->text(), u"Turn Off"_s);
    // This press turns the registered agent off, and the refusal text stays visible afterwards.
    ASSERT_TRUE(press(partly));
    EXPECT_EQ(partly.failureLabel()->text(), u"macOS didn't accept the schedule: Operation not permitted"_s);
    EXPECT_TRUE(partly.failureLabel()->isVisible());

    on = true;
    // Fixes the locale so the date text is predictable; it is restored when the value goes out of
    // scope.
    const UsEnglish english;
    const QDateTime local(QDate(2025, 3, 14), QTime(9, 26));
    // The last run is stored in UTC and shown back in local time.
    defaults.setValue(QString::fromUtf16(Key::lastRun), local.toUTC());
    ScheduledCleanupView ran(defaults, agent(), Session::Real);
    ran.show();
    ASSERT_TRUE(read(ran));
    ASSERT_TRUE(ran.lastRunLabel()->isVisible());
    // An abbreviated date and a shortened time; no result stored.
    EXPECT_EQ(ran.lastRunLabel()->text(),
              u"Last ran Mar 14, 2025 "_s + QLocale().toString(QTime(9, 26), QLocale::ShortFormat) + u". "_s);
}

// The live agent through launchctl: off, waiting for the user's approval in Login Items, on, off.
TEST_F(ScheduleViewTest, TheAgentsThreeStatesThroughLaunchctl)
{
    FakeTools tools;
    OpenedUrls settings(u"x-apple.systempreferences"_s);
    const QString agent = u"com.pellowin.vellumark.cleanup"_s;
    defaults.setValue(QString::fromUtf16(Key::lastRun), QDateTime::currentDateTimeUtc());
    const auto colour = [](const QLabel *label) { return label->palette().color(QPalette::WindowText); };
    // Packs the status text, the switch text and whether the Login Items button and last-run label
    // show into one list, so each state is one comparison.
    const auto states = [](const ScheduledCleanupView &editor) {
        return QStringList{editor.statusLabel()->text(), editor.switchButton()->text(),
                           editor.loginItemsButton()->isVisible() ? u"Open Login Items"_s : QString(),
                           editor.lastRunLabel()->isVisible() ? u"last run"_s : QString()};
    };

    // Approval pending: launchd refuses to load the agent and lists it as disabled.
    fakeLaunchctl(tools, {disabledEntry(agent, u"disabled"_s), false, false, true});
    ScheduledCleanupView editor(defaults, ScheduledCleanupView::Agent::live(Session::Real), Session::Real);
    editor.show();
    ASSERT_TRUE(read(editor));
    EXPECT_EQ(states(editor), (QStringList{u"Off."_s, u"Turn On"_s, {}, {}}));
    // Off is drawn in the secondary colour.
    EXPECT_EQ(colour(editor.statusLabel()), Theme::color(Theme::Color::Secondary));

    ASSERT_TRUE(press(editor));
    EXPECT_EQ(states(editor),
              (QStringList{u"Waiting for your approval in Login Items."_s, u"Turn Off"_s, u"Open Login Items"_s, {}}));
    // The waiting state is drawn in orange and shows no failure.
    EXPECT_EQ(colour(editor.statusLabel()), Theme::color(Theme::Color::Orange));
    EXPECT_FALSE(editor.failureLabel()->isVisible());
    const QRect text = editor.statusLabel()->geometry();
    const QRect button = editor.loginItemsButton()->geometry();
    // The button spans the text's vertical centre and starts to its right, so the two share one
    // row.
    EXPECT_TRUE(button.top() <= text.center().y() && text.center().y() <= button.bottom()) << "one row";
    EXPECT_GE(button.left(), text.right());
    editor.loginItemsButton()->click();
    // The button opens the Login Items pane through a system settings URL, which OpenedUrls
    // records.
    EXPECT_EQ(settings.opened,
              (QList<QUrl>{QUrl(u"x-apple.systempreferences:com.apple.LoginItems-Settings.extension"_s)}));

    // Approved in Login Items: the page shows it the next time it is opened.
    fakeLaunchctl(tools, {disabledEntry(agent, u"enabled"_s)});
    ScheduledCleanupView approved(defaults, ScheduledCleanupView::Agent::live(Session::Real), Session::Real);
    approved.show();
    ASSERT_TRUE(read(approved));
    // The approved agent reads as on, in green, and the last run stored at the start of the test
    // is shown.
    EXPECT_EQ(states(approved), (QStringList{u"On: every week, after 10:00."_s, u"Turn Off"_s, {}, u"last run"_s}));
    EXPECT_EQ(colour(approved.statusLabel()), Theme::color(Theme::Color::Green));

    // Turn Off from the waiting state removes the agent.
    fakeLaunchctl(tools, {disabledEntry(agent, u"disabled"_s)});
    // Pressed on the first editor, still in the waiting state, where the switch offers Turn Off.
    ASSERT_TRUE(press(editor));
    EXPECT_EQ(states(editor), (QStringList{u"Off."_s, u"Turn On"_s, {}, {}}));
    // Turning off also removes the agent's plist from the home's LaunchAgents folder.
    EXPECT_FALSE(QFile::exists(home.path(u"Library/LaunchAgents/com.pellowin.vellumark.cleanup.plist"_s)));
}
