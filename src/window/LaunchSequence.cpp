/*
 * Runs the splash and welcome steps each time the window appears. windowShown asks Splash::isDue
 * about the stored last-splash day. When the splash is due, it records the day and lays a
 * SplashView over the window, kept sized by the resize filter, until a click or the timer calls
 * endSplash. endSplash fades and deletes the view; then, as on a showing with no splash, the
 * welcome is asked for unless the stored flag says it was dismissed.
 */
#include "window/LaunchSequence.h"

#include "sheets/SplashView.h"
#include "platform/Defaults.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

LaunchSequence::LaunchSequence(QWidget *window, Defaults &defaults, Splash::Clock clock, Splash::Timing timing)
    : QObject(window)
    , m_window(window)
    , m_defaults(defaults)
    , m_clock(std::move(clock))
    , m_timing(timing)
{
    // Watches the window's resizes, so the splash keeps covering the whole window.
    m_window->installEventFilter(this);
}

bool LaunchSequence::hasSeenWelcome() const
{
    return m_defaults.boolValue(hasSeenWelcomeKey.toString());
}

void LaunchSequence::windowShown()
{
    // A repeat showing while the splash is still up does nothing.
    if (m_splashShown)
        return;
    const QDateTime now = m_clock.now();
    if (!Splash::isDue(m_defaults, now, m_clock.zone)) {
        requestWelcomeIfUnseen();
        return;
    }
    // The day is stored before the splash shows, so a later showing the same day finds it not due.
    m_defaults.setValue(Splash::lastDayKey.toString(), now);
    m_splashShown = true;
    m_splash = new SplashView(m_window);
    m_splash->setGeometry(m_window->rect());
    m_splash->show();
    m_splash->raise();
    connect(m_splash, &SplashView::clicked, this, &LaunchSequence::endSplash);
    // Whichever of this timer and a click comes first ends the splash.
    QTimer::singleShot(m_timing.splash, this, &LaunchSequence::endSplash);
}

void LaunchSequence::endSplash()
{
    // The click and the timer may both come; the second finds the splash gone.
    if (!m_splashShown)
        return;
    m_splashShown = false;
    SplashView *splash = m_splash;
    // Clicks pass through while it fades.
    splash->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *effect = new QGraphicsOpacityEffect(splash);
    splash->setGraphicsEffect(effect);
    // Parented to the splash, so deleting the splash also takes the animation with it.
    auto *fade = new QPropertyAnimation(effect, "opacity", splash);
    fade->setDuration(int(m_timing.fade.count()));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // m_splash is a QPointer, so it turns null once this deletion runs, and splashView returns
    // null from then on.
    connect(fade, &QPropertyAnimation::finished, splash, &QObject::deleteLater);
    fade->start();
    // The sheet starts opening while the splash fades.
    requestWelcomeIfUnseen();
}

void LaunchSequence::welcomeDismissed()
{
    m_defaults.setValue(hasSeenWelcomeKey.toString(), true);
}

void LaunchSequence::requestWelcomeIfUnseen()
{
    if (!hasSeenWelcome())
        Q_EMIT welcomeRequested();
}

bool LaunchSequence::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_splash)
        m_splash->setGeometry(m_window->rect());
    // The event is always passed on; the filter only follows resizes.
    return QObject::eventFilter(watched, event);
}
