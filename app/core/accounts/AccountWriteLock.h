#pragma once

#include <coroutine>
#include <deque>
#include <utility>

// The one process-wide write lock of the account records. Writers run one at a time, in the order in
// which they started waiting; a writer's hold ends when its Holder goes, so a failing writer releases
// it as well. UI thread only.
class AccountWriteLock {
public:
    class Holder {
    public:
        Holder() = default;
        explicit Holder(AccountWriteLock* lock)
            : m_lock(lock)
        {
        }
        Holder(Holder&& other) noexcept
            : m_lock(std::exchange(other.m_lock, nullptr))
        {
        }
        Holder& operator=(Holder&& other) noexcept
        {
            if (this != &other) {
                release();
                m_lock = std::exchange(other.m_lock, nullptr);
            }
            return *this;
        }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { release(); }

        void release()
        {
            if (auto* lock = std::exchange(m_lock, nullptr))
                lock->handOver();
        }

    private:
        AccountWriteLock* m_lock = nullptr;
    };

    class Awaiter {
    public:
        explicit Awaiter(AccountWriteLock& lock)
            : m_lock(lock)
        {
        }
        bool await_ready() const noexcept { return m_lock.tryTake(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_lock.m_waiters.push_back(waiter); }
        Holder await_resume() noexcept { return Holder(&m_lock); }

    private:
        AccountWriteLock& m_lock;
    };

    static AccountWriteLock& shared();

    // co_await lock.acquire() gives a Holder once every earlier writer has finished.
    Awaiter acquire() { return Awaiter(*this); }

    bool isHeld() const { return m_held; }
    int waitingCount() const { return int(m_waiters.size()); }

private:
    bool tryTake() noexcept;
    // Passes the hold to the longest waiting writer, or frees the lock.
    void handOver();

    bool m_held = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
