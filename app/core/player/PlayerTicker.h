#pragma once

#include "core/async/Clock.h"

#include <chrono>
#include <functional>
#include <memory>

// Calls `tick` every `interval` of a Clock until destroyed (the minute clock, the progress saves,
// an open's checks).
class PlayerTicker {
public:
    PlayerTicker(std::shared_ptr<Clock> clock, std::chrono::milliseconds interval,
                 std::function<void()> tick);

private:
    void arm();

    std::shared_ptr<Clock> m_clock;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_tick;
    std::unique_ptr<ClockTimer> m_next;
};
