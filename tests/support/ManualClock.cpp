/*
 * Runs timers in virtual time. startTimer queues a shared entry and returns a handle with a weak
 * reference to it, whose destruction marks the entry cancelled. advance drops cancelled entries,
 * fires the earliest due one and turns the event loop, and repeats until nothing is due by the
 * target.
 */
#include "ManualClock.h"

#include <QCoreApplication>

#include <algorithm>

class ManualClock::Handle final : public ClockTimer {
public:
    explicit Handle(std::weak_ptr<Entry> entry)
        : m_entry(std::move(entry))
    {
    }
    ~Handle() override
    {
        if (const auto entry = m_entry.lock())
            entry->cancelled = true;
    }

private:
    std::weak_ptr<Entry> m_entry;
};

std::unique_ptr<ClockTimer> ManualClock::startTimer(std::chrono::milliseconds delay,
                                                    std::function<void()> fire)
{
    auto entry = std::make_shared<Entry>(
        Entry{m_now + std::max(delay, std::chrono::milliseconds(0)), m_order++, std::move(fire)});
    m_entries.push_back(entry);
    return std::make_unique<Handle>(entry);
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds target = m_now + step;
    // Lets work already posted start its timers at the old time.
    QCoreApplication::processEvents();
    for (;;) {
        std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
        const auto next =
            std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                return a->due != b->due ? a->due < b->due : a->order < b->order;
            });
        if (next == m_entries.end() || (*next)->due > target)
            break;
        const std::shared_ptr<Entry> entry = *next;
        // Removed before firing, because the callback may start timers and so reallocate the list.
        m_entries.erase(next);
        // With a step of 100 from 0, a timer due at 30 that starts another for 50 gets that one
        // fired at 80, in the same call.
        m_now = entry->due;
        const std::function<void()> fire = entry->fire;
        fire();
        // Twice: a coroutine resumed by the first pass may post its own next step.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    m_now = target;
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

int ManualClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const auto& entry) { return !entry->cancelled; }));
}
