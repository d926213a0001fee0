#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// A started one-shot timer; destroying the handle cancels it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
};

// Where timed code takes its time from: every timer, debounce and fixed wait goes through one of these,
// so tests run them in virtual time (ManualClock in tests/support).
class Clock {
public:
    virtual ~Clock() = default;

    // Runs `fire` once on the UI loop after `delay`, unless the handle is destroyed first.
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> startTimer(std::chrono::milliseconds delay,
                                                                 std::function<void()> fire) = 0;
    // Completes after `delay`.
    QCoro::Task<void> sleep(std::chrono::milliseconds delay);

    // Real time through QTimer.
    static std::shared_ptr<Clock> system();
};
