#pragma once

#include "fixtures/WaitFor.h"
#include "video/Stage.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

// Stage time the test drives: it moves on by one frame (1/30 s) each time the recorder's frame thread
// reads it, so a recording holds every frame of its length however late the thread runs; the main
// thread (the tour, the keeper) reads it without moving it.
class FrameClock
{
public:
    Stage::Clock clock()
    {
        return [this] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                return time(m_frames.load());
            return time(m_frames.fetch_add(1));
        };
    }

    // Runs the event loop until the recording has made `seconds` of frames.
    bool play(double seconds)
    {
        return waitFor([this, seconds] { return time(m_frames.load()) >= seconds; });
    }

private:
    // Mid-slot, so that the frame's slot is exactly its number.
    static double time(long long frame) { return (double(frame) + 0.5) / 30; }

    std::atomic<long long> m_frames = 0;
};
