#include "platform/LoopWait.h"

#include <QEventLoop>
#include <QTimer>

void waitInEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Scripted waits add up over a whole video: no coarse rounding.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(duration);
    loop.exec();
}
