/*
 * Runs one-shot timers on QTimer behind an owning handle, and builds an awaitable sleep on top of
 * whichever clock implements startTimer.
 */
#include "PlayerClock.h"

#include "OneShot.h"

#include <QTimer>

namespace {

class QtPlayerTimer final : public PlayerTimer {
public:
    QtPlayerTimer(std::chrono::milliseconds delay, std::function<void()> fire)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
        m_timer->start(delay);
    }
    // The handle may be dropped by its own timer's action: the timer goes once its signal has returned.
    ~QtPlayerTimer() override
    {
        // The deferred delete happens only in a later event loop turn, so the stop is what keeps a
        // dropped handle from firing until then.
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class SystemPlayerClock final : public PlayerClock {
public:
    std::unique_ptr<PlayerTimer> startTimer(std::chrono::milliseconds delay,
                                            std::function<void()> fire) override
    {
        return std::make_unique<QtPlayerTimer>(delay, std::move(fire));
    }
};

} // namespace

QCoro::Task<void> PlayerClock::sleep(std::chrono::milliseconds delay)
{
    const OneShot<bool> elapsed;
    // The lambda's copy of `elapsed` shares its state with the one awaited below. The handle must
    // live in this coroutine until the wait ends, since dropping it would cancel the timer and
    // leave the coroutine suspended.
    const std::unique_ptr<PlayerTimer> timer = startTimer(delay, [elapsed] { elapsed.complete(true); });
    co_await elapsed;
}

std::shared_ptr<PlayerClock> PlayerClock::system()
{
    static const std::shared_ptr<PlayerClock> clock = std::make_shared<SystemPlayerClock>();
    return clock;
}
