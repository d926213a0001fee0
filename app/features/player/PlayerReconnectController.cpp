/*
 * Counts reconnect attempts and runs each after its delay on a timer from the given clock. A
 * granted schedule call uses up one attempt and starts the timer; when that fires, it clears
 * m_pending before it runs the caller's action, so the action may itself schedule the next
 * attempt. markPlaybackHealthy sets the count back to zero, while cancel drops just the timer.
 */
#include "PlayerReconnectController.h"

#include <algorithm>

using namespace std::chrono_literals;

ReconnectPolicy ReconnectPolicy::live()
{
    return ReconnectPolicy{0, {5s}};
}

ReconnectPolicy ReconnectPolicy::onDemand()
{
    return ReconnectPolicy{5, {2s, 4s, 8s, 16s, 30s}};
}

QString reconnectBadgeText(const QString& label, const ReconnectSchedule& schedule)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(schedule.delay).count();
    return QStringLiteral("%1 %2/%3 \u00B7 %4s")
        .arg(label)
        .arg(schedule.attempt)
        .arg(schedule.maxAttempts)
        .arg(seconds);
}

PlayerReconnectController::PlayerReconnectController(ReconnectPolicy policy, QObject* parent,
                                                     std::shared_ptr<Clock> clock)
    : QObject(parent)
    , m_policy(std::move(policy))
    , m_clock(std::move(clock))
{
    // Keeps size() - 1 in schedule from wrapping around on an empty list.
    if (m_policy.delays.empty())
        m_policy.delays.push_back(0ms);
}

std::optional<ReconnectSchedule> PlayerReconnectController::schedule(std::function<void()> reconnect)
{
    // With live()'s maximum of 0 the first call is refused already.
    if (isWaiting() || m_attempts >= m_policy.maxAttempts)
        return std::nullopt;
    const std::size_t last = m_policy.delays.size() - 1;
    // m_attempts still excludes this attempt: onDemand's first call reads index 0 (2 s), its fifth
    // index 4 (30 s).
    const std::chrono::milliseconds delay = m_policy.delays[std::min<std::size_t>(m_attempts, last)];
    ++m_attempts;

    m_pending = m_clock->startTimer(delay, [this, reconnect = std::move(reconnect)] {
        // Forgotten first, so the reconnect sees nothing pending; the handle holds this action.
        const std::function<void()> run = reconnect;
        m_pending.reset();
        run();
    });
    return ReconnectSchedule{m_attempts, m_policy.maxAttempts, delay};
}

bool PlayerReconnectController::isWaiting() const
{
    return m_pending != nullptr;
}

void PlayerReconnectController::markPlaybackHealthy()
{
    cancel();
    m_attempts = 0;
}

void PlayerReconnectController::cancel()
{
    m_pending.reset();
}
