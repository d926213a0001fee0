#pragma once

#include "core/player/PlayerClock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// Virtual time for the player screens' tests: timers fire only when the test advances the clock, in the
// order they fall due, with the event loop turned after each so awaiting coroutines resume.
class ManualPlayerClock final : public PlayerClock {
public:
    std::unique_ptr<PlayerTimer> startTimer(std::chrono::milliseconds delay,
                                            std::function<void()> fire) override;

    // Moves time forward, firing every timer that falls due on the way (also those started meanwhile).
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
