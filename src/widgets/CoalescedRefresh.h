#pragma once

#include <QObject>
#include <QTimer>

// Folds a burst of model signals into one refresh of a view on the next frame.
class CoalescedRefresh
{
public:
    template <typename View>
    CoalescedRefresh(View *view, void (View::*refresh)())
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(kFrameMs);
        QObject::connect(&m_timer, &QTimer::timeout, view, refresh);
    }

    // Refreshes on the next frame unless a refresh is already pending.
    void schedule()
    {
        if (!m_timer.isActive())
            m_timer.start();
    }
    // Drops the pending refresh: the view is refreshing now.
    void cancel() { m_timer.stop(); }
    bool pending() const { return m_timer.isActive(); }

private:
    static constexpr int kFrameMs = 16;
    QTimer m_timer;
};
