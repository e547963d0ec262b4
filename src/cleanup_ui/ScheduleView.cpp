/*
 * Edits the scheduled clean-up: which items to clear, how much history to keep, how often and at
 * what hour to run, and whether the background agent is registered. Each edit goes straight to the
 * defaults through ScheduledCleanup for the view's session. refresh then redraws the whole editor
 * from m_items, m_schedule and the last status read. The agent is reached only through the Agent's
 * functions, and its status is read off the main thread; the status is empty while that read runs.
 */
#include "cleanup_ui/ScheduleView.h"

#include "platform/SetTick.h"
#include "cleanup_ui/PageParts.h"
#include "model/AuditModel.h"
#include "platform/DateStyle.h"
#include "platform/Defaults.h"
#include "platform/Text.h"
#include "widgets/CheckRow.h"
#include "widgets/PageTint.h"
#include "widgets/PlainLabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

using namespace Qt::StringLiterals;
using namespace ScheduledCleanup;

namespace {

// These are the upper bounds of the interval: 72 for hours, 30 for days or weeks. The lower bound
// is 1 for every unit.
constexpr qint64 maxHours = 72;
constexpr qint64 maxDaysOrWeeks = 30;
// The typed number's part of the field, left of the stepper's arrows.
constexpr int numberWidth = 44;

qint64 limit(Unit unit)
{
    return unit == Unit::Hours ? maxHours : maxDaysOrWeeks;
}

QString hourLabel(int hour)
{
    // Labels are two-digit and zero-padded: 7 becomes "07:00" and 23 becomes "23:00".
    return u"%1:00"_s.arg(hour, 2, 10, QLatin1Char('0'));
}

QLabel *headline(const QString &text)
{
    return PlainLabel::make(text, Theme::TextStyle::Headline);
}

// The number field and its stepper: the field takes any whole number typed, which the editor then
// keeps within the unit's range; the arrows step only within that range.
class EveryField : public QSpinBox
{
public:
    EveryField()
    {
        // The full int range lets any typed number through unchanged, and bounded then clamps it.
        // With hours, typing 500 is stored and shown as 72, and typing 0 as 1.
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // The number counts once typed in full (Return or leaving the field), not digit by digit.
        setKeyboardTracking(false);
    }

    void setStepLimit(int limit)
    {
        m_limit = limit;
        update();
    }

    // As wide as a short number with the arrows beside it, not as the longest number it could take.
    QSize sizeHint() const override { return {numberWidth + stepperWidth(), QSpinBox::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces the spin box's own range check: down is allowed above 1 and up below the unit's
    // limit. With hours at 72, only down is enabled.
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = StepNone;
        if (value() > 1)
            enabled |= StepDownEnabled;
        if (value() < m_limit)
            enabled |= StepUpEnabled;
        return enabled;
    }

private:
    // How much of the box the style gives the arrows and the frame's far side.
    int stepperWidth() const
    {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        // Lays the box out ten times wider than the number part, so the style puts the arrows
        // against the far edge. Their width is then the distance from the up arrow's left side to
        // the right edge.
        option.rect = QRect(0, 0, 10 * numberWidth, QSpinBox::sizeHint().height());
        const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        return option.rect.width() - up.left();
    }

    int m_limit = int(maxDaysOrWeeks);
};

} // namespace

// The live agent: turning on and off for this session, reading the status, and the running
// program's path, which refresh checks for translocation.
ScheduledCleanupView::Agent ScheduledCleanupView::Agent::live(ScheduledCleanup::Session session)
{
    return {[session] { return ScheduledCleanup::turnOn(session); },
            [session] { ScheduledCleanup::turnOff(session); }, &ScheduledCleanup::agentStatus,
            QCoreApplication::applicationFilePath()};
}

Schedule ScheduledCleanupView::bounded(Schedule schedule)
{
    schedule.every = std::clamp<qint64>(schedule.every, 1, limit(schedule.unit));
    return schedule;
}

// A program run from a translocated location has "/AppTranslocation/" in its path; refresh keeps
// the Turn On button disabled for such a path.
bool ScheduledCleanupView::isTranslocated(const QString &programPath)
{
    return programPath.contains(u"/AppTranslocation/"_s);
}

QString ScheduledCleanupView::onText(const Schedule &schedule)
{
    // Only the first character is lowered, so the description reads on inside "On: …."; a
    // description starting "Every" reads "On: every …".
    QString description = schedule.description();
    if (!description.isEmpty())
        description[0] = description.at(0).toLower();
    return Text::fill(Text::tr("On: %@."), {description});
}

ScheduledCleanupView::ScheduledCleanupView(Defaults &defaults, Agent agent, ScheduledCleanup::Session session,
                                           QWidget *parent)
    : QWidget(parent), m_defaults(defaults), m_agent(std::move(agent)), m_session(session), m_items(ScheduledCleanup::items(defaults)),
      m_schedule(ScheduledCleanup::schedule(defaults)), m_keep(new QComboBox),
      m_every(new EveryField), m_unit(new QComboBox), m_after(PlainLabel::make(Text::tr("after"))),
      m_hour(new QComboBox), m_statusLabel(PlainLabel::make({}, Theme::TextStyle::Callout)),
      m_loginItems(new QPushButton(Text::tr("Open Login Items"))),
      m_lastRun(PlainLabel::secondary({}, Theme::TextStyle::Callout)), m_switch(new QPushButton),
      m_move(PlainLabel::secondary(Text::tr("Move Vellumark to your Applications folder, and open it from there, to "
                                           "schedule clean-ups."),
                                  Theme::TextStyle::Callout)),
      m_failureLabel(PlainLabel::wrapping({}, Theme::TextStyle::Callout))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Card *card = PageParts::card(8);
    outer->addWidget(card);
    QVBoxLayout *column = card->content();

    column->addWidget(headline(Text::tr("Clear")));
    for (Item item : allItems()) {
        auto *row = new CheckRow(title(item), detail(item).value_or(QString()));
        Theme::setTextStyle(row->detailLabel(), Theme::TextStyle::Caption);
        row->setDetailSpacing(1);
        // Each row starts from the stored items. A tick writes the new set to the defaults before
        // refresh runs, and refresh may then enable the keep menu or the switch.
        row->setChecked(m_items.contains(item));
        connect(row, &CheckRow::toggled, this, [this, item](bool on) {
            m_items = withTick(m_items, item, on);
            setItems(m_items, m_defaults, m_session);
            refresh();
        });
        column->addWidget(row);
        m_itemRows.append(row);
    }

    auto *keepRow = new QHBoxLayout;
    keepRow->addWidget(PlainLabel::make(Text::tr("Keep in the download log and browser history")));
    for (Keep keep : allKeeps())
        m_keep->addItem(label(keep), int(keep));
    // The menu's items follow the order of allKeeps(), so the stored keep's position there is the
    // current index, and a picked index maps back through the same list.
    m_keep->setCurrentIndex(int(allKeeps().indexOf(keep(defaults))));
    m_keep->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    keepRow->addWidget(m_keep);
    keepRow->addStretch(1);
    column->addLayout(keepRow);
    // This is connected only after the initial index is set, so filling the menu writes nothing
    // back to the defaults.
    connect(m_keep, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setKeep(allKeeps().at(index), m_defaults, m_session);
    });

    column->addSpacing(6);
    column->addWidget(headline(Text::tr("When")));
    auto *timing = new QHBoxLayout;
    timing->setSpacing(8);
    timing->addWidget(PlainLabel::make(Text::tr("Run every")));
    m_every->setAlignment(Qt::AlignRight);
    m_every->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_every->setAccessibleName(Text::tr("Run every"));
    timing->addWidget(m_every);
    m_unit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    timing->addWidget(m_unit);
    timing->addWidget(m_after);
    // The hour menu's index is the hour itself, 0 to 23, and the hour handler stores that index
    // directly.
    for (int hour = 0; hour < 24; ++hour)
        m_hour->addItem(hourLabel(hour));
    timing->addWidget(m_hour);
    timing->addStretch(1);
    column->addLayout(timing);
    connect(m_every, &QSpinBox::valueChanged, this, [this](int value) {
        // Ignored while refresh rewrites the controls, so redrawing does not store the schedule
        // again or call refresh from inside itself.
        if (m_updating)
            return;
        // Each control changes only its own field of a copy of the schedule; setSchedule clamps
        // the copy and stores it.
        Schedule changed = m_schedule;
        changed.every = value;
        setSchedule(changed);
    });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_updating || index < 0)
            return;
        Schedule changed = m_schedule;
        changed.unit = allUnits().at(index);
        setSchedule(changed);
    });
    connect(m_hour, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_updating || index < 0)
            return;
        Schedule changed = m_schedule;
        changed.hour = index;
        setSchedule(changed);
    });

    auto *statusRow = new QHBoxLayout;
    auto *status = new QVBoxLayout;
    status->setSpacing(2);
    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(8);
    statusLine->addWidget(m_statusLabel);
    statusLine->addWidget(m_loginItems);
    statusLine->addStretch(1);
    status->addLayout(statusLine);
    status->addWidget(m_lastRun);
    statusRow->addLayout(status, 1);
    statusRow->addWidget(m_switch, 0, Qt::AlignVCenter);
    // No switch while the agent's state is read; its room is kept so nothing moves then.
    QSizePolicy switchPolicy = m_switch->sizePolicy();
    switchPolicy.setRetainSizeWhenHidden(true);
    m_switch->setSizePolicy(switchPolicy);
    column->addLayout(statusRow);
    connect(m_switch, &QPushButton::clicked, this, &ScheduledCleanupView::toggleAgent);
    connect(m_loginItems, &QPushButton::clicked, this, [] { ScheduledCleanup::openLoginItems(); });

    column->addWidget(m_move);
    Theme::setTextColor(m_failureLabel, Theme::Color::Red);
    column->addWidget(m_failureLabel);
    column->addWidget(PlainLabel::secondary(
        Text::tr("Safari and Firefox can do this themselves: in Safari, Settings > General > Remove history items; in "
                 "Firefox, Settings > Privacy & Security > History."),
        Theme::TextStyle::Caption));
    // Starts the first status read; until it finishes, the switch is hidden and the status line is
    // empty.
    readStatus();
}

void ScheduledCleanupView::setSchedule(Schedule schedule)
{
    // Clamped before storing, so this view never writes an interval outside 1 to the unit's limit
    // to the defaults.
    m_schedule = bounded(schedule);
    ScheduledCleanup::setSchedule(m_schedule, m_defaults, m_session);
    refresh();
}

void ScheduledCleanupView::toggleAgent()
{
    // Does nothing while the status is unknown: the switch is hidden then, and choosing between on
    // and off needs the status.
    if (!m_status)
        return;
    // Any registered state, pending approval included, counts as on, so the switch turns the agent
    // off.
    if (*m_status != AgentStatus::NotRegistered) {
        m_agent.turnOff();
    } else {
        const std::optional<QString> refusal = m_agent.turnOn();
        // A refusal is shown in red below the editor, and a success clears any earlier failure.
        // Turning off leaves the message as it is.
        m_failure = refusal ? Text::fill(Text::tr("macOS didn't accept the schedule: %@"), {*refusal}) : QString();
    }
    readStatus();
}

// launchctl answers in a moment, but a moment the window would stand still for.
void ScheduledCleanupView::readStatus()
{
    // Clears the status first, so refresh hides the switch and blanks the status line while the
    // read runs.
    m_status.reset();
    refresh();
    auto *watcher = new QFutureWatcher<AgentStatus>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_status = watcher->result();
        refresh();
    });
    watcher->setFuture(QtConcurrent::run(m_agent.status));
}

void ScheduledCleanupView::refresh()
{
    m_updating = true;
    // The keep menu applies only when the download log or the browser history is ticked.
    m_keep->setEnabled(m_items.contains(Item::DownloadLog) || m_items.contains(Item::BrowserHistory));
    static_cast<EveryField *>(m_every)->setStepLimit(int(limit(m_schedule.unit)));
    m_every->setValue(int(m_schedule.every));
    // The unit labels are rebuilt on every refresh because label takes the current count, so their
    // wording can change with the number.
    m_unit->clear();
    for (Unit unit : allUnits())
        m_unit->addItem(label(unit, m_schedule.every));
    m_unit->setCurrentIndex(int(allUnits().indexOf(m_schedule.unit)));
    // "after" and the hour menu show only for units other than hours.
    const bool daily = m_schedule.unit != Unit::Hours;
    m_after->setVisible(daily);
    m_hour->setVisible(daily);
    m_hour->setCurrentIndex(int(m_schedule.hour));
    m_updating = false;

    const bool translocated = isTranslocated(m_agent.programPath);
    // Comparing the optional with a value is false while the status is unknown, so the button
    // stays hidden then.
    m_loginItems->setVisible(m_status == AgentStatus::RequiresApproval);
    std::optional<QDateTime> ran;
    if (!m_status) {
        m_statusLabel->clear();
        m_switch->hide();
    } else if (*m_status == AgentStatus::NotRegistered) {
        m_statusLabel->setText(Text::tr("Off."));
        Theme::setTextColor(m_statusLabel, Theme::Color::Secondary);
        m_switch->show();
        m_switch->setText(Text::tr("Turn On"));
        m_switch->setDefault(true);
        // Turning on needs at least one ticked item and a program path that isn't translocated.
        m_switch->setEnabled(!m_items.isEmpty() && !translocated);
    } else {
        if (*m_status == AgentStatus::RequiresApproval) {
            m_statusLabel->setText(Text::tr("Waiting for your approval in Login Items."));
            Theme::setTextColor(m_statusLabel, Theme::Color::Orange);
        } else {
            m_statusLabel->setText(onText(m_schedule));
            Theme::setTextColor(m_statusLabel, Theme::Color::Green);
            ran = lastRun(m_defaults);
            if (ran) {
                m_lastRun->setText(Text::fill(Text::tr("Last ran %@."), {DateStyle::abbreviatedWithTime(*ran)}) + u' '
                                   + lastResult(m_defaults).value_or(QString()));
            }
        }
        m_switch->show();
        m_switch->setText(Text::tr("Turn Off"));
        m_switch->setDefault(false);
        m_switch->setEnabled(true);
    }
    // ran stays empty unless the fully-on branch read a last run, so the last-run line is hidden
    // in every other state.
    m_lastRun->setVisible(ran.has_value());
    m_move->setVisible(translocated);
    m_failureLabel->setText(m_failure);
    m_failureLabel->setVisible(!m_failure.isEmpty());
}

// The editor gets the model's defaults and a session chosen from the model, so a demo model writes
// through the demo session.
ScheduleView::ScheduleView(AuditModel &model, ScheduledCleanupView::Agent agent, QWidget *parent)
    : CleanupPage(model, Text::tr("Schedule"), u"calendar.badge.clock"_s, PageTint::schedule,
                  Text::tr("Clear these on a schedule, even when Vellumark isn't open. Browsers are skipped while "
                           "they're open and tried again next time; each run is recorded in the clean-up log. Changes "
                           "here apply from the next run."),
                  new ScheduledCleanupView(model.defaults(), std::move(agent), session(model)), parent)
{
}

ScheduledCleanup::Session ScheduleView::session(const AuditModel &model)
{
    return model.demo() ? ScheduledCleanup::Session::Demo : ScheduledCleanup::Session::Real;
}

QWidget *ScheduleView::page(AuditModel &model)
{
    return new ScheduleView(model, ScheduledCleanupView::Agent::live(session(model)));
}

ScheduledCleanupView *ScheduleView::editor() const
{
    // The content is the ScheduledCleanupView made in the constructor, which makes this
    // static_cast valid.
    return static_cast<ScheduledCleanupView *>(content());
}
