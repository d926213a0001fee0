/*
 * Keeps preferences in a hash and takes each write through the same steps: count it, wait while
 * writes are held, then either throw or change the hash and emit valueChanged.
 */
#include "FakePreferencesStore.h"

#include <qcoro/qcorosignal.h>

std::optional<PreferenceValue> FakePreferencesStore::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? std::nullopt : std::optional<PreferenceValue>(*it);
}

QCoro::Task<void> FakePreferencesStore::set(const QString& key, PreferenceValue value)
{
    ++writeCount;
    co_await waitWhileHeld();
    // Read after the wait, so a test can still make a parked write fail.
    if (failWrites)
        throw PreferencesError("preferences write failed");
    m_values.insert(key, std::move(value));
    emit valueChanged(key);
    co_return;
}

QCoro::Task<void> FakePreferencesStore::remove(const QString& key)
{
    ++writeCount;
    co_await waitWhileHeld();
    if (failWrites)
        throw PreferencesError("preferences write failed");
    m_values.remove(key);
    emit valueChanged(key);
    co_return;
}

QCoro::Task<void> FakePreferencesStore::waitWhileHeld()
{
    if (!m_holding)
        co_return;
    ++m_held;
    co_await qCoro(this, &FakePreferencesStore::writesReleased);
    --m_held;
}

void FakePreferencesStore::releaseWrites()
{
    // Cleared first, so a write issued by woken code does not park again.
    m_holding = false;
    emit writesReleased();
}
