#pragma once

#include "core/platform/PreferencesStore.h"

#include <QHash>

// In-memory preferences; `failWrites` makes every write throw like a store that cannot persist.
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

private:
    QHash<QString, PreferenceValue> m_values;
};
