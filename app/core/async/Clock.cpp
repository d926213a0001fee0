/*
 * Provides real-time one-shot timers on QTimer, and a wait built on startTimer alone, so that it
 * runs on whichever clock it is called on.
 */
#include "Clock.h"

#include "Completion.h"

#include <QTimer>

namespace {

class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer(std::chrono::milliseconds delay, std::function<void()> fire)
        : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
        m_timer->start(delay);
    }
    // The handle may be dropped by its own timer's action: the timer goes once its signal has returned.
    ~QtClockTimer() override
    {
        m_timer->stop();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class SystemClock final : public Clock {
public:
    std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                           std::function<void()> fire) override
    {
        return std::make_unique<QtClockTimer>(delay, std::move(fire));
    }
};

} // namespace

QCoro::Task<void> Clock::sleep(std::chrono::milliseconds delay)
{
    const Completion elapsed;
    // The handle has to stay in the coroutine until the wait ends: dropping it would cancel the
    // timer, and `elapsed` would never complete.
    const std::unique_ptr<ClockTimer> timer = startTimer(delay, [elapsed] { elapsed.complete(); });
    // Completion resumes its waiters from a later event loop turn, so the timer is not destroyed
    // inside its own callback.
    co_await elapsed;
}

std::shared_ptr<Clock> Clock::system()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
