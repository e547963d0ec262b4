#pragma once

#include "cleanup_ui/CleanupReviewView.h"
#include "sheets/FullDiskAccessSetupView.h"
#include "sheets/Splash.h"
#include "sheets/WelcomeView.h"

#include <QObject>
#include <QPointer>

class AuditModel;
class Defaults;
class LaunchSequence;
class QDialog;
class QWidget;

// What the main window does around its pages: the appearance action (splash, welcome, removal of
// old backups) and the sheets that the model's fields present. Closing a sheet by any means clears
// its field.
class MainWindowLifeCycle : public QObject
{
    Q_OBJECT
public:
    // Where time, the splash's timing and the access probe come from; tests bring their own.
    struct Options
    {
        Splash::Clock clock;
        Splash::Timing timing;
        FullDiskAccessSetupView::Probe accessProbe;  // empty: the real probe
        AccessSetupTiming accessTiming;
    };

    MainWindowLifeCycle(QWidget *window, AuditModel &model, Defaults &defaults, Options options = {});

    // Runs each time the window comes on screen anew.
    void windowShown();

    LaunchSequence *launch() const { return m_launch; }
    WelcomeView *welcomeSheet() const { return m_welcome; }
    FullDiskAccessSetupView *accessSheet() const { return m_access; }
    CleanupReviewView *reviewSheet() const { return m_review; }

private:
    void presentSheets();
    // The confirmation sheet of the model's review: a new review replaces the sheet on show.
    void presentReview();
    template<typename Sheet, typename Make, typename Dismissed>
    void present(QPointer<Sheet> &shown, bool wanted, Make make, Dismissed dismissed);

    QWidget *m_window;
    AuditModel &m_model;
    Options m_options;
    LaunchSequence *m_launch;
    QPointer<WelcomeView> m_welcome;
    QPointer<FullDiskAccessSetupView> m_access;
    QPointer<CleanupReviewView> m_review;
};
