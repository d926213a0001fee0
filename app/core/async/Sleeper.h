#pragma once

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>

// The screens' fixed waits (a 450 ms debounce, the pause before a hand-over) go through one seam, so
// tests run them in virtual time.
using Sleeper = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

inline Sleeper realSleeper()
{
    return
        [](std::chrono::milliseconds duration) -> QCoro::Task<void> { co_await QCoro::sleepFor(duration); };
}
