#pragma once

#include "cleanup/ScheduledCleanup.h"
#include "cleanup_ui/CleanupPage.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class CheckRow;
class Defaults;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The schedule editor: what the scheduled clean-up clears, how much recent history it keeps, how
// often it runs and after which hour, and the login agent that starts it. Every choice is stored
// at once; the headless run reads the same settings. Its state is read afresh each time it is made.
class ScheduledCleanupView : public QWidget
{
    Q_OBJECT
public:
    // The login agent as the page sees it: its status, turned on (with the system's refusal) and
    // off, and where the program runs from.
    struct Agent
    {
        std::function<std::optional<QString>()> turnOn;
        std::function<void()> turnOff;
        std::function<ScheduledCleanup::AgentStatus()> status;
        QString programPath;

        static Agent live(ScheduledCleanup::Session session);
    };

    // A demo session's changes are shown but stored nowhere. The agent's state is read off the
    // window's thread, as it is after each turn on or off.
    ScheduledCleanupView(Defaults &defaults, Agent agent, ScheduledCleanup::Session session,
                         QWidget *parent = nullptr);

    // `every` kept within 1 to 72 hours, or 1 to 30 days or weeks.
    static ScheduledCleanup::Schedule bounded(ScheduledCleanup::Schedule schedule);
    // Copies of a translocated application cannot register a lasting agent.
    static bool isTranslocated(const QString &programPath);
    // "On: every week, after 10:00."
    static QString onText(const ScheduledCleanup::Schedule &schedule);

    const QList<CheckRow *> &itemRows() const { return m_itemRows; }
    QComboBox *keepPicker() const { return m_keep; }
    QSpinBox *everyField() const { return m_every; }
    QComboBox *unitPicker() const { return m_unit; }
    QComboBox *hourPicker() const { return m_hour; }
    QPushButton *switchButton() const { return m_switch; }
    QPushButton *loginItemsButton() const { return m_loginItems; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *lastRunLabel() const { return m_lastRun; }
    QLabel *failureLabel() const { return m_failureLabel; }
    QLabel *moveLabel() const { return m_move; }
    // While the agent's state is read the status is blank and the switch waits.
    bool isReadingStatus() const { return !m_status.has_value(); }

private:
    void setSchedule(ScheduledCleanup::Schedule schedule);
    void toggleAgent();
    void readStatus();
    void refresh();

    Defaults &m_defaults;
    Agent m_agent;
    ScheduledCleanup::Session m_session;
    QSet<ScheduledCleanup::Item> m_items;
    ScheduledCleanup::Schedule m_schedule;
    std::optional<ScheduledCleanup::AgentStatus> m_status;  // nothing while it is read
    QString m_failure;
    bool m_updating = false;

    QList<CheckRow *> m_itemRows;
    QComboBox *m_keep;
    QSpinBox *m_every;
    QComboBox *m_unit;
    QLabel *m_after;
    QComboBox *m_hour;
    QLabel *m_statusLabel;
    QPushButton *m_loginItems;
    QLabel *m_lastRun;
    QPushButton *m_switch;
    QLabel *m_move;
    QLabel *m_failureLabel;
};

// The Schedule page: the editor in the clean-up page frame, over the model's settings store.
class ScheduleView : public CleanupPage
{
    Q_OBJECT
public:
    ScheduleView(AuditModel &model, ScheduledCleanupView::Agent agent, QWidget *parent = nullptr);
    // A demo session stores no schedule and registers no agent.
    static ScheduledCleanup::Session session(const AuditModel &model);
    static QWidget *page(AuditModel &model);
    ScheduledCleanupView *editor() const;
};
