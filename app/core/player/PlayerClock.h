#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// A started one-shot timer; destroying the handle cancels it.
class PlayerTimer {
public:
    virtual ~PlayerTimer() = default;
};

// Where the player screens take their time from: every timer, debounce and wait of the controls goes
// through one of these, so tests run them in virtual time (tests/support ManualPlayerClock).
class PlayerClock {
public:
    virtual ~PlayerClock() = default;

    // Runs `fire` once on the UI loop after `delay`, unless the handle is destroyed first.
    [[nodiscard]] virtual std::unique_ptr<PlayerTimer> startTimer(std::chrono::milliseconds delay,
                                                                  std::function<void()> fire) = 0;
    // Completes after `delay`.
    QCoro::Task<void> sleep(std::chrono::milliseconds delay);

    // Real time through QTimer.
    static std::shared_ptr<PlayerClock> system();
};
