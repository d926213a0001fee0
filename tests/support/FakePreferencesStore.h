#pragma once

#include "core/platform/PreferencesStore.h"

#include <QHash>

// In-memory preferences; `failWrites` makes every write throw like a store that cannot persist.
// holdWrites() parks every later write until releaseWrites(), so tests can interleave operations.
class FakePreferencesStore : public PreferencesStore {
    Q_OBJECT

public:
    using PreferencesStore::PreferencesStore;

    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override { return m_values.keys(); }
    QCoro::Task<void> set(const QString& key, PreferenceValue value) override;
    QCoro::Task<void> remove(const QString& key) override;

    bool failWrites = false;
    int writeCount = 0;

    void holdWrites() { m_holding = true; }
    // Lets the parked writes go on, in the order they were issued, and stops holding.
    void releaseWrites();
    int heldWrites() const { return m_held; }

signals:
    void writesReleased();

private:
    QCoro::Task<void> waitWhileHeld();

    QHash<QString, PreferenceValue> m_values;
    bool m_holding = false;
    int m_held = 0;
};
