#pragma once

#include "PreferenceEncoding.h"

#include <QHash>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// The file is there but is not a preferences database: not SQLite at all, damaged, or holding a table of
// another shape. The store moves such a file aside.
class UnreadablePreferencesFile : public PreferencesError {
public:
    using PreferencesError::PreferencesError;
};

// The preferences file: one table of typed values on one SQLite connection in WAL mode, each write
// committed and synced before it returns. Calls must not overlap; every failure throws PreferencesError.
class PreferencesDatabase {
public:
    // Opens or creates the file and checks that it holds a preferences table.
    explicit PreferencesDatabase(const QString& filePath);
    ~PreferencesDatabase();
    PreferencesDatabase(const PreferencesDatabase&) = delete;
    PreferencesDatabase& operator=(const PreferencesDatabase&) = delete;

    // Every row this version understands.
    QHash<QString, PreferenceValue> readAll() const;
    void write(const QString& key, const EncodedPreference& preference);
    void remove(const QString& key);

private:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    void checkIntegrity() const;
    // Empty when the file has no preferences table yet.
    QStringList tableColumns() const;
    void execute(const char* sql, const char* action);
    Statement prepare(const char* sql) const;
    void bind(sqlite3_stmt* statement, int index, const StoredValue& value) const;
    void ensureStillInPlace() const;
    [[noreturn]] void fail(const char* action, int code) const;

    std::unique_ptr<sqlite3, CloseConnection> m_connection;
    Statement m_write;
    Statement m_remove;
};
