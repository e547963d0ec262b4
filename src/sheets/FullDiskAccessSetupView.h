#pragma once

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class SymbolView;

// How often the sheet looks for access and how long it stays once access is there.
struct AccessSetupTiming
{
    std::chrono::milliseconds poll{2000};
    std::chrono::milliseconds closeDelay{1500};
};

// Walks the user through giving Full Disk Access in System Settings, notices by itself when it is
// given, asks for the audit to run again and closes. Each presentation is a new sheet.
class FullDiskAccessSetupView : public QDialog
{
    Q_OBJECT
public:
    using Probe = std::function<bool()>;

    explicit FullDiskAccessSetupView(QWidget *parent = nullptr);
    FullDiskAccessSetupView(Probe probe, AccessSetupTiming timing, QWidget *parent = nullptr);

    bool isGranted() const { return m_granted; }
    QPushButton *closeButton() const { return m_close; }

    void done(int result) override;

Q_SIGNALS:
    // Access is there: the audit should run (the model ignores this while one runs).
    void startAuditRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void poll();
    void grant();
    void showState();

    Probe m_probe;
    AccessSetupTiming m_timing;
    bool m_granted;
    bool m_started = false;
    QTimer m_pollTimer;
    QTimer m_closeTimer;

    SymbolView *m_symbol;
    QLabel *m_title;
    QLabel *m_detail;
    QWidget *m_waiting;
    QPushButton *m_close;
};
