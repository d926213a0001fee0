#include "PlayerTicker.h"

PlayerTicker::PlayerTicker(std::shared_ptr<Clock> clock, std::chrono::milliseconds interval,
                           std::function<void()> tick)
    : m_clock(std::move(clock))
    , m_interval(interval)
    , m_tick(std::move(tick))
{
    arm();
}

void PlayerTicker::arm()
{
    m_next = m_clock->startTimer(m_interval, [this] {
        // Armed again first: the tick may destroy this ticker.
        arm();
        m_tick();
    });
}
