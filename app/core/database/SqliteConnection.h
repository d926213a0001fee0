#pragma once

#include "DatabaseError.h"
#include "SqliteStatement.h"

#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>

struct sqlite3;

// The page cache a catalogue connection keeps, in KiB: the lists sort whole tables in memory.
constexpr int kListPageCacheKib = 32768;

// One SQLite connection on the catalogue file, owned and used by one database worker thread only.
// It opens on first use (folder, file, pragmas, schema) and keeps a failed opening: every later use
// fails with the same error. Prepared statements of fixed texts are kept for reuse.
class SqliteConnection {
public:
    // Gives the file path when the connection opens; an empty path means the folder is unavailable.
    using PathResolver = std::function<QString()>;

    explicit SqliteConnection(PathResolver resolvePath);
    // Settings of the SQLite library itself; they hold only when made before its first connection opens.
    static void configureLibrary();
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void ensureOpen();
    // Ends the connection; every later use fails with closedError().
    void close();
    bool isClosed() const { return m_closed; }
    static DatabaseError closedError();

    // A statement of a fixed text, prepared once and reused.
    SqliteStatement prepare(const QString& sql);
    // A statement of a caller's text: prepared for this use only. Exactly one statement is accepted.
    SqliteStatement prepareOnce(const QString& sql);
    // Runs one statement of a fixed text that takes no parameters.
    void execute(const QString& sql);
    // Runs statements without failing; used to undo after an error.
    void executeQuietly(const QString& sql);

    bool inTransaction() const;
    // The row id the last successful insert on this connection gave.
    qint64 lastInsertRowId() const;

    // Gives back what earlier reads left in memory: the page cache, and the pages of the mapped file
    // (unmapped; the next read maps the file again). Does nothing inside a transaction or while a
    // statement is running.
    void releaseIdleMemory();

    // Transaction steps. An empty savepoint name means the outermost transaction (BEGIN IMMEDIATE, so a
    // writer waits for the write lock up front instead of failing when it upgrades); a name means a
    // savepoint nested in the running transaction.
    void begin(const QString& savepoint);
    // A commit that fails is undone before its error is thrown.
    void commit(const QString& savepoint);
    // Never fails: SQLite may already have rolled the transaction back itself.
    void rollback(const QString& savepoint);

    // Runs work as one unit: a transaction of its own, or a savepoint when one is running.
    template<class Work> void atomically(Work&& work)
    {
        const QString savepoint = inTransaction() ? QStringLiteral("corvane_unit") : QString();
        begin(savepoint);
        try {
            work();
        } catch (...) {
            rollback(savepoint);
            throw;
        }
        commit(savepoint);
    }

    // Runs reads on one snapshot of the file: a read transaction of their own unless one is running.
    template<class Work> auto readConsistently(Work&& work) -> decltype(work())
    {
        ensureOpen();
        if (inTransaction())
            return work();
        execute(QStringLiteral("BEGIN DEFERRED;"));
        try {
            auto result = work();
            execute(QStringLiteral("COMMIT;"));
            return result;
        } catch (...) {
            executeQuietly(QStringLiteral("ROLLBACK;"));
            throw;
        }
    }

private:
    void open();
    sqlite3_stmt* compile(const QString& sql, unsigned flags, bool single);
    void releaseHandle();
    [[noreturn]] void fail(int code, const QString& what) const;

    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        // Set while a SqliteStatement uses it; a second use meanwhile gets its own copy.
        bool inUse = false;
    };

    PathResolver m_resolvePath;
    sqlite3* m_db = nullptr;
    bool m_closed = false;
    std::optional<DatabaseError> m_openError;
    std::unordered_map<QString, CachedStatement> m_cache; // nodes stay put: statements point at inUse
};
