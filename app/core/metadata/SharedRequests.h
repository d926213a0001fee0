#pragma once

#include "CoroutineWaitQueue.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Requests in flight by key: a caller asking for a key that is already being fetched receives that
// fetch's result instead of starting another. An entry leaves as soon as its result is in. The fetch
// itself must not throw.
template<class T> class SharedRequests {
public:
    explicit SharedRequests(QObject* context)
        : m_context(context)
    {
    }

    QCoro::Task<T> join(QString key, std::function<QCoro::Task<T>()> start)
    {
        if (const auto found = m_pending.constFind(key); found != m_pending.constEnd()) {
            const std::shared_ptr<Pending> pending = *found;
            while (!pending->result)
                co_await pending->waiters.wait();
            // A copy: QCoro's co_return moves from a non-const lvalue, and every waiter reads this result.
            co_return T(*pending->result);
        }
        const QPointer<QObject> context = m_context;
        const auto pending = std::make_shared<Pending>(m_context);
        m_pending.insert(key, pending);
        T result = co_await start();
        pending->result = result;
        pending->waiters.wakeAll();
        if (context)
            m_pending.remove(key);
        co_return result;
    }

    bool contains(const QString& key) const { return m_pending.contains(key); }

private:
    struct Pending {
        explicit Pending(QObject* context)
            : waiters(context)
        {
        }
        CoroutineWaitQueue waiters;
        std::optional<T> result;
    };

    QObject* m_context;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
};
