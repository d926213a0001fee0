#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <deque>

// Coroutines parked until another one wakes them. A woken coroutine resumes from the event loop of the
// context object, never inside the waker's stack; if the context dies first it is never resumed.
class CoroutineWaitQueue {
public:
    explicit CoroutineWaitQueue(QObject* context)
        : m_context(context)
    {
    }

    auto wait()
    {
        struct Awaiter {
            CoroutineWaitQueue* queue;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { queue->m_waiting.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

    // Returns false when nobody was waiting.
    bool wakeOne()
    {
        if (m_waiting.empty())
            return false;
        resumeLater(m_waiting.front());
        m_waiting.pop_front();
        return true;
    }

    void wakeAll()
    {
        while (wakeOne()) {
        }
    }

private:
    void resumeLater(std::coroutine_handle<> handle)
    {
        if (m_context)
            QMetaObject::invokeMethod(
                m_context, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    QPointer<QObject> m_context;
    std::deque<std::coroutine_handle<>> m_waiting;
};
