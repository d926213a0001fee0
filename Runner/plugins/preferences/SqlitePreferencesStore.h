#pragma once

#include "core/platform/PreferencesStore.h"

#include <QHash>

// Preferences in their own SQLite file: every value cached in memory, writes committed in order on a
// worker thread. A file that cannot be read is moved aside and the store starts empty.
class SqlitePreferencesStore : public PreferencesStore {
    Q_OBJECT

public:
    explicit SqlitePreferencesStore(QString filePath, QObject* parent = nullptr);
    ~SqlitePreferencesStore() override;

    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override;
    QCoro::Task<void> set(const QString& key, PreferenceValue value) override;
    QCoro::Task<void> remove(const QString& key) override;

private:
    QString m_filePath;
    QHash<QString, PreferenceValue> m_values;
};
