#pragma once

#include "core/async/Clock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// Virtual time for the tests: timers and waits fire only when the test advances the clock, in the order
// they fall due, with the event loop turned after each so awaiting coroutines resume.
class ManualClock final : public Clock {
public:
    std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                           std::function<void()> fire) override;

    // Moves time forward, firing every timer that falls due on the way (also those started meanwhile),
    // then lets the woken code run.
    void advance(std::chrono::milliseconds step);
    std::chrono::milliseconds now() const { return m_now; }
    int pendingTimers() const;

private:
    struct Entry {
        std::chrono::milliseconds due;
        quint64 order;
        std::function<void()> fire;
        bool cancelled = false;
    };
    class Handle;

    std::chrono::milliseconds m_now{0};
    quint64 m_order = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
