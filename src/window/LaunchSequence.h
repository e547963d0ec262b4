#pragma once

#include "sheets/Splash.h"
#include "sheets/SplashView.h"

#include <QObject>
#include <QPointer>

class Defaults;
class QWidget;

// What the main window does each time it is shown: the day's first showing lays the splash over
// the whole window until its timer or a click ends it, then asks for the welcome sheet while the
// user has not dismissed it; on later showings the welcome is asked for at once.
class LaunchSequence : public QObject
{
    Q_OBJECT
public:
    // The splash covers `window`, which must outlive this object or be its parent.
    LaunchSequence(QWidget *window, Defaults &defaults, Splash::Clock clock = {}, Splash::Timing timing = {});

    static inline constexpr QStringView hasSeenWelcomeKey = u"hasSeenWelcome";

    // The appearance action of the window.
    void windowShown();
    // Ends the splash: it fades, and the welcome is asked for. Nothing when no splash shows.
    void endSplash();
    // The welcome sheet went away, by whatever means.
    void welcomeDismissed();

    bool isSplashShown() const { return m_splashShown; }
    // The splash view while it is on screen or fading; null otherwise.
    SplashView *splashView() const { return m_splash; }
    bool hasSeenWelcome() const;

Q_SIGNALS:
    // The window should present the welcome sheet.
    void welcomeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestWelcomeIfUnseen();

    QWidget *m_window;
    Defaults &m_defaults;
    Splash::Clock m_clock;
    Splash::Timing m_timing;
    QPointer<SplashView> m_splash;
    bool m_splashShown = false;
};
