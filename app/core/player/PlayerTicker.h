#pragma once

#include "PlayerClock.h"

#include <chrono>
#include <functional>
#include <memory>

// Calls `tick` every `interval` of a PlayerClock until destroyed (the minute clock, the progress saves,
// an open's checks).
class PlayerTicker {
public:
    PlayerTicker(std::shared_ptr<PlayerClock> clock, std::chrono::milliseconds interval,
                 std::function<void()> tick);

private:
    void arm();

    std::shared_ptr<PlayerClock> m_clock;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_tick;
    std::unique_ptr<PlayerTimer> m_next;
};
