#pragma once

#include <QObject>
#include <QPointer>

// Numbers one kind of overlapping asynchronous work of an owner: a newer request voids older ones.
class RequestCounter {
public:
    int next() { return ++m_current; }
    // Voids every request under way (a screen that closes calls it).
    void invalidate() { ++m_current; }
    int current() const { return m_current; }
    bool isCurrent(int number) const { return number == m_current; }

private:
    int m_current = 0;
};

// Captured by a coroutine when it starts; after every co_await the coroutine returns at once unless
// the guard still holds: the owner is alive and, when a counter is given, no newer request started.
class RequestGuard {
public:
    // Tracks only the owner's life.
    explicit RequestGuard(QObject* owner)
        : m_owner(owner)
    {
    }

    // Starts a new request: takes the counter's next number.
    static RequestGuard next(QObject* owner, RequestCounter& counter)
    {
        return RequestGuard(owner, &counter, counter.next());
    }

    // Joins the request that is current now.
    static RequestGuard current(QObject* owner, RequestCounter& counter)
    {
        return RequestGuard(owner, &counter, counter.current());
    }

    bool holds() const { return m_owner && (!m_counter || m_counter->isCurrent(m_number)); }
    explicit operator bool() const { return holds(); }
    int number() const { return m_number; }

private:
    RequestGuard(QObject* owner, RequestCounter* counter, int number)
        : m_owner(owner)
        , m_counter(counter)
        , m_number(number)
    {
    }

    QPointer<QObject> m_owner;
    // Belongs to the owner: only read while m_owner is alive.
    RequestCounter* m_counter = nullptr;
    int m_number = 0;
};
