#pragma once

#include "CoroutineWaitQueue.h"

#include <qcoro/qcorotask.h>

// At most `capacity` downloads run at once; the others wait their turn in arrival order.
class DownloadSlots {
public:
    DownloadSlots(int capacity, QObject* context)
        : m_capacity(capacity)
        , m_queue(context)
    {
    }

    // Completes once the caller holds a slot; every acquire is matched by one release.
    QCoro::Task<void> acquire()
    {
        if (m_used < m_capacity) {
            ++m_used;
            co_return;
        }
        // The releasing download hands its slot over, so m_used stays as it is.
        co_await m_queue.wait();
    }

    void release()
    {
        if (!m_queue.wakeOne())
            --m_used;
    }

    int used() const { return m_used; }

private:
    int m_capacity;
    int m_used = 0;
    CoroutineWaitQueue m_queue;
};
