/*
 * Runs one prepared statement: binds values to its parameters, steps through its rows, reads their
 * columns and gives the statement back at the end. Bind results pass through checkBind and step
 * results through step, and a failure in either ends in fail, which throws DatabaseError. The
 * order is bind, then step until it returns false, reading columns between steps. Before another
 * round of binding comes reset, since SQLite refuses to bind to a statement that is still being
 * stepped.
 */
#include "SqliteStatement.h"

#include "DatabaseError.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace {
constexpr int maxSqlInMessage = 300;
constexpr qsizetype kTextOnStack = 1024; // bytes of UTF-8 a text is converted into without the heap
} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement, bool* inUse)
    : m_db(db)
    , m_statement(statement)
    , m_inUse(inUse)
{
    if (m_inUse)
        *m_inUse = true;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_statement(other.m_statement)
    , m_inUse(other.m_inUse)
{
    // The emptied source returns at once from its destructor, so one object alone resets or
    // finalizes the statement, and the flag stays set until that object ends.
    other.m_statement = nullptr;
    other.m_inUse = nullptr;
}

SqliteStatement::~SqliteStatement()
{
    if (!m_statement)
        return;
    if (m_inUse) {
        // The result is ignored: it only repeats the error of the last step, which step() has
        // already thrown.
        sqlite3_reset(m_statement);
        // Drops the pointers bindKeptText left behind, whose bytes may be gone by the time the
        // statement is used again.
        sqlite3_clear_bindings(m_statement);
        *m_inUse = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any other
// call on it. The message and the SQL go in through one two-argument arg(), so a "%1" inside
// either text is not taken for a placeholder.
void SqliteStatement::fail(int code) const
{
    QString sql = this->sql();
    if (sql.size() > maxSqlInMessage)
        sql = sql.left(maxSqlInMessage) + QStringLiteral("...");
    // The statement text carries no values: every value from outside is a bound parameter.
    throw DatabaseError(QStringLiteral("SQLite error %1 (%2) in: %3")
                            .arg(code)
                            .arg(QString::fromUtf8(sqlite3_errmsg(m_db)), sql),
                        code);
}

void SqliteStatement::checkBind(int code) const
{
    if (code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    checkBind(sqlite3_bind_int64(m_statement, index, value));
}

void SqliteStatement::bindReal(int index, double value)
{
    checkBind(sqlite3_bind_double(m_statement, index, value));
}

void SqliteStatement::bindText(int index, const QString& value)
{
    // The database stores UTF-8: converted once here, on the stack for all but long texts, so SQLite
    // keeps a single copy and converts nothing when it steps.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    // requiredSpace gives an upper bound; the true length comes from the end pointer that
    // appendToBuffer returns.
    QVarLengthArray<char, kTextOnStack> utf8(toUtf8.requiredSpace(value.size()));
    char* const end = toUtf8.appendToBuffer(utf8.data(), value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, as the buffer ends
    // with this method. The buffer pointer is never null, so a null or empty QString is stored as
    // empty text, not as NULL.
    checkBind(sqlite3_bind_text(m_statement, index, utf8.data(), int(end - utf8.data()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindKeptText(int index, std::string_view utf8)
{
    // SQLITE_STATIC makes SQLite keep the pointer itself. A view whose data() is null binds NULL,
    // while an empty view on real memory binds empty text.
    checkBind(sqlite3_bind_text(m_statement, index, utf8.data(), int(utf8.size()), SQLITE_STATIC));
}

void SqliteStatement::bindNull(int index)
{
    checkBind(sqlite3_bind_null(m_statement, index));
}

void SqliteStatement::bindValue(int index, const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        bindInteger(index, *integer);
    else if (const auto* real = std::get_if<double>(&value))
        bindReal(index, *real);
    else if (const auto* text = std::get_if<QString>(&value))
        bindText(index, *text);
    else
        bindNull(index);
}

void SqliteStatement::bindVariant(int index, const QVariant& value)
{
    // Tested before the type: a null variant that carries the type Int would otherwise be bound as
    // 0.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bindInteger(index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        bindInteger(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindReal(index, value.toDouble());
        break;
    default:
        bindText(index, value.toString());
        break;
    }
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    fail(code);
}

void SqliteStatement::execute()
{
    while (step()) {
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset alone keeps the bound values; cleared, a parameter left out of the next round
    // is NULL instead of the previous round's value.
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask this before reading the column in another type: once SQLite has converted a value, its
    // reported type is undefined.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::integer(int column) const
{
    // SQLite converts where it must: NULL reads as 0, so isNull() is needed to tell the two apart.
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SqliteStatement::text(int column) const
{
    // The text is fetched before its length, because sqlite3_column_bytes then counts the bytes of
    // the UTF-8 form. NULL gives a null pointer and length 0, hence a null QString.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

std::string_view SqliteStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // NULL becomes an empty view. The bytes belong to SQLite, so a caller that needs them after
    // the next step copies them.
    return data ? std::string_view(data, std::size_t(sqlite3_column_bytes(m_statement, column)))
                : std::string_view();
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        // QByteArray copies the bytes, so the result outlives the next step.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return QVariant();
    }
}

bool SqliteStatement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_statement) != 0;
}

QString SqliteStatement::sql() const
{
    return QString::fromUtf8(sqlite3_sql(m_statement));
}
