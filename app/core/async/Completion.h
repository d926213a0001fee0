#pragma once

#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

// A step that completes once and may be awaited by any number of coroutines (a chain of operations
// where each waits for the one before, and others wait for the last). Waiters resume from the event
// loop, never inside `complete`.
class Completion {
    struct State {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion()
        : m_state(std::make_shared<State>())
    {
    }

    static Completion completed()
    {
        Completion completion;
        completion.complete();
        return completion;
    }

    void complete() const
    {
        if (m_state->done)
            return;
        m_state->done = true;
        for (const std::coroutine_handle<> waiter : std::exchange(m_state->waiters, {}))
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }

    bool isCompleted() const { return m_state->done; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};
