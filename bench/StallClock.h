#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// A timer that should fire every millisecond; the longest gap between two firings, or since the
// last one, is the longest the event loop was kept from turning.
class StallClock
{
public:
    StallClock()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_stall = std::max(m_stall, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_tick.start();
    }
    qint64 worst()
    {
        m_tick.stop();
        return std::max(m_stall, m_clock.elapsed() - m_last);
    }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_stall = 0;
};
