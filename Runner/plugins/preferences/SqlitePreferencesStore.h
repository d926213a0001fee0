#pragma once

#include "core/platform/PreferencesStore.h"

#include <QHash>

#include <memory>

class PreferencesDatabase;
class QThreadPool;

// Preferences in their own SQLite file: every value cached in memory, writes committed in order on a
// worker thread. A file that cannot be read is moved aside and the store starts empty.
class SqlitePreferencesStore : public PreferencesStore {
    Q_OBJECT

public:
    // Reads the whole file before returning: it is small and read once, before the first screen.
    explicit SqlitePreferencesStore(QString filePath, QObject* parent = nullptr);
    ~SqlitePreferencesStore() override;

    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override;
    QCoro::Task<void> set(const QString& key, PreferenceValue value) override;
    QCoro::Task<void> remove(const QString& key) override;

private:
    PreferencesDatabase& writableDatabase() const;
    bool isNewestCommitted(const QString& key, quint64 write);

    QHash<QString, PreferenceValue> m_values;
    // None when the file could not be opened at all: values then live in memory and every write throws.
    std::unique_ptr<PreferencesDatabase> m_database;
    // A single thread, so writes reach the file in the order they were issued.
    std::unique_ptr<QThreadPool> m_writer;
    quint64 m_writesIssued = 0;
    QHash<QString, quint64> m_newestCommitted;
};
