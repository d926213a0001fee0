#pragma once

#include <QString>
#include <QVariant>

#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// A value bound to or read from SQLite: NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// One prepared statement in use. A statement from the connection's cache is reset when this object ends,
// an uncached one is finalized. Used on the database worker only.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement, bool* inUse);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // Parameters count from 1.
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindText(int index, const QString& value);
    // UTF-8 bytes the caller keeps unchanged until the statement has run and is reset or bound again.
    void bindKeptText(int index, std::string_view utf8);
    void bindNull(int index);
    void bindValue(int index, const SqlValue& value);
    // Integers, reals, booleans, texts and null; anything else is bound as its text.
    void bindVariant(int index, const QVariant& value);

    // True while a row is ready; false once the statement is done. Throws DatabaseError on failure.
    bool step();
    // Steps to the end, ignoring rows.
    void execute();
    // Ready for the next set of parameters (batches).
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text column, valid until the next step.
    std::string_view utf8(int column) const;
    QVariant value(int column) const;

    bool isReadOnly() const;
    QString sql() const;

private:
    [[noreturn]] void fail(int code) const;
    void checkBind(int code) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool* m_inUse = nullptr; // the cache's flag; null for an uncached statement
};
