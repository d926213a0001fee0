#include "SqliteConnection.h"

#include "CatalogueMigration.h"
#include "core/platform/PrivateFiles.h"

#include <sqlite3.h>

namespace {
// The catalogue download keeps a write transaction open across network requests; other connections
// wait this long for a lock before they fail.
constexpr int busyTimeoutMs = 5000;
} // namespace

SqliteConnection::SqliteConnection(PathResolver resolvePath)
    : m_resolvePath(std::move(resolvePath))
{
}

void SqliteConnection::configureLibrary()
{
    // SQLite's allocation counters take a global lock on every allocation (a bulk insert makes several
    // per row), and nothing here reads them.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured)
}

SqliteConnection::~SqliteConnection()
{
    releaseHandle();
}

DatabaseError SqliteConnection::closedError()
{
    return DatabaseError(QStringLiteral("The catalogue database was closed and cannot be reopened."));
}

void SqliteConnection::fail(int code, const QString& what) const
{
    const QString detail =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(QStringLiteral("SQLite error %1 (%2) while %3").arg(code).arg(detail, what), code);
}

void SqliteConnection::ensureOpen()
{
    if (m_closed)
        throw closedError();
    if (m_openError)
        throw *m_openError;
    if (m_db)
        return;
    try {
        open();
    } catch (const DatabaseError& error) {
        m_openError = error;
        releaseHandle();
        throw;
    }
}

void SqliteConnection::open()
{
    const QString path = m_resolvePath ? m_resolvePath() : QString();
    if (path.isEmpty())
        throw DatabaseError(
            QStringLiteral("The documents folder for the catalogue database is not available."));
    // The catalogue holds what the user watches; SQLite itself reports a path it cannot use.
    PrivateFiles::prepareDatabaseFile(path);
    configureLibrary();
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK)
        fail(code, QStringLiteral("opening the catalogue database"));
    sqlite3_extended_result_codes(m_db, 1);
    // A double-quoted name that is no column must fail, not turn into a text: SQLite then also notices
    // a schema that another connection has just changed and prepares the statement again.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    CatalogueMigration::run(*this);
}

void SqliteConnection::releaseIdleMemory()
{
    if (!m_db || m_closed || inTransaction())
        return;
    for (const auto& [sql, cached] : m_cache) {
        if (cached.inUse)
            return;
    }
    sqlite3_db_release_memory(m_db);
    // A new mapping limit unmaps the file when no page of it is in use; setting the old limit again maps
    // it lazily, on the next read. Pages the reads touched would otherwise stay resident.
    sqlite3_int64 limit = -1; // asks for the current limit
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_MMAP_SIZE, &limit) != SQLITE_OK || limit <= 0)
        return;
    sqlite3_int64 none = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_MMAP_SIZE, &none);
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_MMAP_SIZE, &limit);
}

void SqliteConnection::close()
{
    releaseHandle();
    m_closed = true;
}

void SqliteConnection::releaseHandle()
{
    for (auto& [sql, cached] : m_cache)
        sqlite3_finalize(cached.statement);
    m_cache.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3_stmt* SqliteConnection::compile(const QString& sql, unsigned flags, bool single)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), flags, &statement, &tail);
    if (code != SQLITE_OK)
        fail(code, QStringLiteral("preparing: ") + sql);
    if (!statement)
        throw DatabaseError(QStringLiteral("The statement text is empty."));
    if (single && tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        throw DatabaseError(QStringLiteral("Only one statement may be given."));
    }
    return statement;
}

SqliteStatement SqliteConnection::prepare(const QString& sql)
{
    ensureOpen();
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.emplace(sql, CachedStatement{compile(sql, SQLITE_PREPARE_PERSISTENT, true)}).first;
    CachedStatement& cached = it->second;
    if (cached.inUse)
        return SqliteStatement(m_db, compile(sql, 0, true), nullptr);
    return SqliteStatement(m_db, cached.statement, &cached.inUse);
}

SqliteStatement SqliteConnection::prepareOnce(const QString& sql)
{
    ensureOpen();
    return SqliteStatement(m_db, compile(sql, 0, true), nullptr);
}

void SqliteConnection::execute(const QString& sql)
{
    prepareOnce(sql).execute();
}

void SqliteConnection::executeQuietly(const QString& sql)
{
    if (m_db)
        sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

bool SqliteConnection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

void SqliteConnection::begin(const QString& savepoint)
{
    execute(savepoint.isEmpty() ? QStringLiteral("BEGIN IMMEDIATE;")
                                : QStringLiteral("SAVEPOINT %1;").arg(savepoint));
}

void SqliteConnection::commit(const QString& savepoint)
{
    try {
        execute(savepoint.isEmpty() ? QStringLiteral("COMMIT;")
                                    : QStringLiteral("RELEASE %1;").arg(savepoint));
    } catch (...) {
        rollback(savepoint);
        throw;
    }
}

void SqliteConnection::rollback(const QString& savepoint)
{
    if (savepoint.isEmpty()) {
        if (inTransaction())
            executeQuietly(QStringLiteral("ROLLBACK;"));
        return;
    }
    executeQuietly(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(savepoint));
}
