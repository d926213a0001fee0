#pragma once

#include <QTimer>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A value that is set once and awaited by one coroutine; later completions do nothing. The waiter resumes
// from the event loop, never inside `complete`, so whoever completes it (a signal, a timer) has returned
// before the waiter runs and may safely be torn down by it.
template<class T> class OneShot {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    OneShot()
        : m_state(std::make_shared<State>())
    {
    }

    bool complete(T value) const
    {
        if (m_state->value)
            return false;
        m_state->value = std::move(value);
        if (auto waiter = std::exchange(m_state->waiter, {}))
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
        return true;
    }

    bool isCompleted() const { return m_state->value.has_value(); }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { state->waiter = waiter; }
        T await_resume() const { return *state->value; }
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};
