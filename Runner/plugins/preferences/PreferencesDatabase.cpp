#include "PreferencesDatabase.h"

#include "core/database/SqliteConnection.h"
#include "core/logging/Logging.h"
#include "core/platform/PrivateFiles.h"

#include <sqlite3.h>

#include <string>

namespace {

// Another instance of the app may hold the file for a moment.
constexpr int kBusyTimeoutMs = 5000;

// `value` has no declared type, so SQLite keeps each value in the storage class it was bound with.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
const QStringList kColumns{QStringLiteral("key"), QStringLiteral("type"), QStringLiteral("value")};
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
}

std::optional<StoredValue> columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return StoredValue(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return StoredValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return StoredValue(columnText(statement, column));
    default:
        return std::nullopt;
    }
}

// Leaves a statement ready for its next use, whatever happened to this one.
class ResetWhenDone {
public:
    explicit ResetWhenDone(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }
    ~ResetWhenDone()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    ResetWhenDone(const ResetWhenDone&) = delete;
    ResetWhenDone& operator=(const ResetWhenDone&) = delete;

private:
    sqlite3_stmt* m_statement;
};

} // namespace

void PreferencesDatabase::CloseConnection::operator()(sqlite3* connection) const
{
    sqlite3_close_v2(connection);
}

void PreferencesDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

PreferencesDatabase::PreferencesDatabase(const QString& filePath)
{
    // The account records live here; SQLite itself reports a path it cannot use.
    PrivateFiles::prepareDatabaseFile(filePath);
    // The first connection the app opens: the library's settings only hold when made before it.
    SqliteConnection::configureLibrary();
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(filePath.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_connection.reset(connection);
    if (opened != SQLITE_OK)
        fail("opening the preferences file", opened);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);

    // Checked before anything is written, so a file that is not ours is moved aside untouched. A file that
    // is not SQLite at all fails on its first statement.
    checkIntegrity();
    const QStringList columns = tableColumns();
    if (!columns.isEmpty() && columns != kColumns)
        throw UnreadablePreferencesFile("the preferences table has another shape");

    // A file without the table holds nothing to lose: it is made without waiting for the disk, which on
    // a first start held the first screen up for tens of milliseconds. Damaged by a crash, it is moved
    // aside at the next start like any unreadable file.
    const bool creating = columns.isEmpty();
    if (creating)
        execute("PRAGMA synchronous = OFF", "making the file");
    execute("PRAGMA journal_mode = WAL", "switching to WAL");
    if (creating)
        execute(kCreateTable, "creating the preferences table");
    // A commit reaches the disk before the write reports success.
    execute("PRAGMA synchronous = FULL", "setting synchronous writes");

    m_write = prepare(kUpsert);
    m_remove = prepare(kDelete);
}

PreferencesDatabase::~PreferencesDatabase() = default;

void PreferencesDatabase::checkIntegrity() const
{
    const Statement check = prepare("PRAGMA quick_check");
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW)
        fail("checking the preferences file", step);
    if (columnText(check.get(), 0) != QLatin1String("ok"))
        throw UnreadablePreferencesFile("the preferences file is damaged");
}

QStringList PreferencesDatabase::tableColumns() const
{
    const Statement info = prepare("PRAGMA table_info(preferences)");
    QStringList columns;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.append(columnText(info.get(), 1));
    if (step != SQLITE_DONE)
        fail("reading the preferences table", step);
    return columns;
}

QHash<QString, PreferenceValue> PreferencesDatabase::readAll() const
{
    const Statement select = prepare(kSelectAll);
    QHash<QString, PreferenceValue> values;
    int ignored = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto stored = columnValue(select.get(), 2);
        const auto value = stored ? decodePreference(columnText(select.get(), 1), *stored) : std::nullopt;
        if (value)
            values.insert(columnText(select.get(), 0), *value);
        else
            ++ignored;
    }
    if (step != SQLITE_DONE)
        fail("reading the preferences", step);
    if (ignored > 0)
        qCWarning(lcPreferences) << "Ignored" << ignored
                                 << "preferences of a form this version does not know";
    return values;
}

void PreferencesDatabase::write(const QString& key, const EncodedPreference& preference)
{
    ensureStillInPlace();
    sqlite3_stmt* statement = m_write.get();
    const ResetWhenDone reset(statement);
    bind(statement, 1, key);
    bind(statement, 2, preference.type);
    bind(statement, 3, preference.value);
    const int step = sqlite3_step(statement);
    if (step != SQLITE_DONE)
        fail("storing a preference", step);
}

void PreferencesDatabase::remove(const QString& key)
{
    ensureStillInPlace();
    sqlite3_stmt* statement = m_remove.get();
    const ResetWhenDone reset(statement);
    bind(statement, 1, key);
    const int step = sqlite3_step(statement);
    if (step != SQLITE_DONE)
        fail("removing a preference", step);
}

void PreferencesDatabase::execute(const char* sql, const char* action)
{
    const int code = sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(action, code);
}

PreferencesDatabase::Statement PreferencesDatabase::prepare(const char* sql) const
{
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr);
    Statement prepared(statement);
    // The statements are fixed: one that does not compile means the table is not ours.
    if (code == SQLITE_ERROR)
        throw UnreadablePreferencesFile(std::string("the preferences table does not fit: ") +
                                        sqlite3_errmsg(m_connection.get()));
    if (code != SQLITE_OK)
        fail("preparing a statement", code);
    return prepared;
}

void PreferencesDatabase::bind(sqlite3_stmt* statement, int index, const StoredValue& value) const
{
    int code = SQLITE_OK;
    if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        code = sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* integer = std::get_if<qint64>(&value)) {
        code = sqlite3_bind_int64(statement, index, *integer);
    } else {
        code = sqlite3_bind_double(statement, index, std::get<double>(value));
    }
    if (code != SQLITE_OK)
        fail("binding a value", code);
}

void PreferencesDatabase::ensureStillInPlace() const
{
    // A connection keeps writing into a file that was deleted or replaced; nothing it wrote would be found
    // at the next start.
    int moved = 0;
    if (sqlite3_file_control(m_connection.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw PreferencesError("the preferences file was moved or deleted while open");
}

void PreferencesDatabase::fail(const char* action, int code) const
{
    const std::string message = std::string(action) + ": " + sqlite3_errmsg(m_connection.get());
    if (isDamage(code))
        throw UnreadablePreferencesFile(message);
    throw PreferencesError(message);
}
