#pragma once

#include "core/async/Completion.h"
#include "core/async/Sleeper.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// Virtual time for the fixed waits of the code under test: a wait completes only when the test advances
// the clock past its end.
class VirtualClock {
public:
    VirtualClock()
        : m_state(std::make_shared<State>())
    {
    }

    Sleeper sleeper() const
    {
        return [state = m_state](std::chrono::milliseconds duration) { return wait(state, duration); };
    }

    // Moves time on, completes the waits that are due (earliest first) and lets the woken code run.
    void advance(std::chrono::milliseconds step)
    {
        m_state->now += step;
        auto& waits = m_state->waits;
        std::stable_sort(waits.begin(), waits.end(),
                         [](const Wait& a, const Wait& b) { return a.due < b.due; });
        while (!waits.empty() && waits.front().due <= m_state->now) {
            const Completion done = waits.front().done;
            waits.erase(waits.begin());
            done.complete();
        }
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    int pendingWaits() const { return int(m_state->waits.size()); }

private:
    struct Wait {
        std::chrono::milliseconds due;
        Completion done;
    };
    struct State {
        std::chrono::milliseconds now{0};
        std::vector<Wait> waits;
    };

    static QCoro::Task<void> wait(std::shared_ptr<State> state, std::chrono::milliseconds duration)
    {
        const Completion done;
        state->waits.push_back({state->now + duration, done});
        co_await done;
    }

    std::shared_ptr<State> m_state;
};
