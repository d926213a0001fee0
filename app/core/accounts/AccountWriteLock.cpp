#include "AccountWriteLock.h"

#include <QCoreApplication>
#include <QMetaObject>

AccountWriteLock& AccountWriteLock::shared()
{
    static AccountWriteLock lock;
    return lock;
}

bool AccountWriteLock::tryTake() noexcept
{
    // A newcomer never overtakes a writer that is already waiting.
    if (m_held || !m_waiters.empty())
        return false;
    m_held = true;
    return true;
}

void AccountWriteLock::handOver()
{
    if (m_waiters.empty()) {
        m_held = false;
        return;
    }
    // The hold passes straight to the next writer; it resumes from the event loop, not inside the
    // releasing writer's frame.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
