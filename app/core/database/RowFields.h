/*
 * Converts rows and companions to and from their other forms by walking visitFields, which hands
 * each field to a generic lambda together with its index in Table::columns. The small overloads at
 * the top handle one value each, and the lambda's argument type picks the overload. A companion's
 * SQL and its binding come from separate walks that skip the same absent slots, so placeholders
 * and values line up only when both see the same slots present. RowReader works the other way: it
 * looks up the column positions once, then uses them for every row it reads.
 */
#pragma once

// The forms every row type and companion offers, written once over their visitFields: text for
// diagnostics, JSON, column values, hash, SQL of a companion's statement, binding and reading.

#include "CatalogueRows.h"
#include "DatabaseError.h"
#include "SqliteStatement.h"
#include "core/json/SharedTexts.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace RowFields {

// The overloads of each family take exactly qint64, QString or bool. A plain int would be
// ambiguous between qint64 and bool, and a string literal would pick bool, so fields need these
// exact types.
inline QString text(qint64 value)
{
    return QString::number(value);
}
// Texts go in without quotes or escaping, so the result is for reading and cannot be parsed back
// reliably.
inline QString text(const QString& value)
{
    return value;
}
inline QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

inline nlohmann::ordered_json json(qint64 value)
{
    return value;
}
inline nlohmann::ordered_json json(const QString& value)
{
    // toStdString gives UTF-8, the encoding the JSON library expects.
    return value.toStdString();
}
inline nlohmann::ordered_json json(bool value)
{
    return value;
}

inline SqlValue sqlValue(qint64 value)
{
    return value;
}
inline SqlValue sqlValue(const QString& value)
{
    return value;
}
inline SqlValue sqlValue(bool value)
{
    // SQLite has no boolean storage class, so a flag becomes the integer 1 or 0, as in bind.
    return qint64(value ? 1 : 0);
}

inline size_t hash(qint64 value, size_t seed)
{
    return qHash(value, seed);
}
inline size_t hash(const QString& value, size_t seed)
{
    return qHash(value, seed);
}
inline size_t hash(bool value, size_t seed)
{
    return qHash(int(value), seed);
}

// Parameter indexes count from 1, unlike the column numbers of read, which count from 0.
inline void bind(SqliteStatement& statement, int index, qint64 value)
{
    statement.bindInteger(index, value);
}
inline void bind(SqliteStatement& statement, int index, const QString& value)
{
    statement.bindText(index, value);
}
inline void bind(SqliteStatement& statement, int index, bool value)
{
    statement.bindInteger(index, value ? 1 : 0);
}

inline void read(const SqliteStatement& statement, int column, qint64& value)
{
    value = statement.integer(column);
}
inline void read(const SqliteStatement& statement, int column, QString& value)
{
    value = statement.text(column);
}
inline void read(const SqliteStatement& statement, int column, bool& value)
{
    // Any non-zero value reads as true.
    value = statement.integer(column) != 0;
}

template<class Row> QString rowText(const Row& row, const char* typeName)
{
    using Table = typename Row::Table;
    QString out = QLatin1String(typeName) + QLatin1Char('(');
    Row::visitFields(row, [&](std::size_t index, const auto& value) {
        if (index > 0)
            out += QStringLiteral(", ");
        out += schemaText(Table::columns[index].field) + QStringLiteral(": ") + text(value);
    });
    return out + QLatin1Char(')');
}

template<class Row> nlohmann::ordered_json rowJson(const Row& row)
{
    using Table = typename Row::Table;
    // The ordered object keeps its keys in visiting order; they are the field names, while
    // rowColumns uses the column names.
    auto out = nlohmann::ordered_json::object();
    Row::visitFields(row, [&](std::size_t index, const auto& value) {
        out[std::string(Table::columns[index].field)] = json(value);
    });
    return out;
}

template<class Row> ColumnValues rowColumns(const Row& row)
{
    using Table = typename Row::Table;
    ColumnValues out;
    out.reserve(Table::columns.size());
    Row::visitFields(row, [&](std::size_t index, const auto& value) {
        out.emplace_back(Table::columns[index].name, sqlValue(value));
    });
    return out;
}

template<class Row> size_t rowHash(const Row& row, size_t seed)
{
    Row::visitFields(row, [&](std::size_t, const auto& value) {
        // The running seed is mixed into each step, so the order of the fields counts as well as
        // their values. Equal rows give equal hashes only when started from the same seed.
        seed ^= hash(value, 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

template<class Companion> QString companionText(const Companion& companion, const char* typeName)
{
    using Table = typename Companion::Table;
    QString out = QLatin1String(typeName) + QLatin1Char('(');
    Companion::visitFields(companion, [&](std::size_t index, const auto& slot) {
        if (index > 0)
            out += QStringLiteral(", ");
        out += schemaText(Table::columns[index].field) + QStringLiteral(": ");
        // The test asks whether the slot is filled, not what it holds: a present 0 prints as
        // Value(0).
        out += slot ? QStringLiteral("Value(") + text(*slot) + QLatin1Char(')')
                    : QStringLiteral("Value.absent()");
    });
    return out + QLatin1Char(')');
}

// One bit per present slot, by column index.
template<class Companion> std::uint32_t presentMask(const Companion& companion)
{
    // Slots 0 and 2 present give 1 | 4 = 5. The mask has 32 bits, so column indexes must stay
    // below 32.
    std::uint32_t mask = 0;
    Companion::visitFields(companion, [&](std::size_t index, const auto& slot) {
        if (slot)
            mask |= std::uint32_t(1) << index;
    });
    return mask;
}

// INSERT of the present slots' columns in column order, values as parameters, for `rows` rows.
template<class Companion> QString insertSql(const Companion& companion, qsizetype rows = 1)
{
    using Table = typename Companion::Table;
    QString columns;
    QString values;
    Companion::visitFields(companion, [&](std::size_t index, const auto& slot) {
        if (!slot)
            return;
        // The text built so far decides about the separator, not the index: with slot 0 absent,
        // the first column written has an index above 0.
        if (!columns.isEmpty()) {
            columns += QStringLiteral(", ");
            values += QStringLiteral(", ");
        }
        columns += quoted(Table::columns[index].name);
        values += QLatin1Char('?');
    });
    // SQLite accepts no empty column list, so a companion without present slots takes this form,
    // which inserts one row whatever `rows` says.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(quoted(Table::name));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(Table::name), columns, values);
    // The first group is already in the text, so `rows` = 3 adds two more. Every row bound to it
    // must have the same slots present as this companion.
    for (qsizetype row = 1; row < rows; ++row)
        sql += QStringLiteral(", (") + values + QLatin1Char(')');
    return sql + QLatin1Char(';');
}

// UPDATE setting the present slots' columns; with a condition column its value is the last parameter.
template<class Companion> QString updateSql(const Companion& companion, std::string_view whereColumn = {})
{
    using Table = typename Companion::Table;
    // At least one slot must be present, since SQLite refuses an empty SET list.
    QString assignments;
    Companion::visitFields(companion, [&](std::size_t index, const auto& slot) {
        if (!slot)
            return;
        if (!assignments.isEmpty())
            assignments += QStringLiteral(", ");
        assignments += quoted(Table::columns[index].name) + QStringLiteral(" = ?");
    });
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(Table::name), assignments);
    // Without a condition column the statement changes every row of the table.
    if (!whereColumn.empty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(quoted(whereColumn));
    return sql + QLatin1Char(';');
}

// Binds the present slots from parameter first + 1 on; gives the number bound.
template<class Companion>
int bindPresent(SqliteStatement& statement, const Companion& companion, int first = 0)
{
    int index = first;
    Companion::visitFields(companion, [&](std::size_t, const auto& slot) {
        if (slot)
            bind(statement, ++index, *slot);
    });
    // The count lets calls be chained: with three present slots, `first` = 0 fills parameters 1 to
    // 3 and `first` = 3 fills 4 to 6. After updateSql, the condition's value belongs at the count
    // plus 1.
    return index - first;
}

// The reader of a table's description: finds each column of the result by name, optionally prefixed by
// a table alias and a point, once per statement; reading fails for a missing or NULL column.
template<class Table> class RowReader {
public:
    using Row = typename Table::Row;

    // Only positions are kept, not the statement, so the reader fits any statement whose result
    // has the same column layout.
    explicit RowReader(const SqliteStatement& statement, const QString& alias = {})
    {
        const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
        for (std::size_t i = 0; i < Table::columns.size(); ++i) {
            const QString wanted = prefix + schemaText(Table::columns[i].name);
            m_index[i] = -1;
            for (int column = 0; column < statement.columnCount(); ++column) {
                // The comparison is exact, including case, and the first match wins when a join
                // repeats a name.
                if (statement.columnName(column) == wanted) {
                    m_index[i] = column;
                    break;
                }
            }
            if (m_index[i] < 0)
                throw DatabaseError(QStringLiteral("The result has no column %1.").arg(wanted));
        }
    }

    // Where a column of the table stands in the result.
    int resultColumn(std::size_t tableColumn) const { return m_index[tableColumn]; }

    Row read(const SqliteStatement& statement) const
    {
        Row row;
        readInto(statement, row);
        return row;
    }

    // Reads the current row into an existing one, replacing every field; texts go into the shared
    // blocks when given.
    void readInto(const SqliteStatement& statement, Row& row, SharedTexts* texts = nullptr) const
    {
        Row::visitFields(row, [&](std::size_t index, auto& value) {
            const int column = m_index[index];
            // SQLite's own accessors turn NULL into 0 or an empty text, so it has to be caught
            // before reading. Fields visited earlier have already been replaced when this throws.
            if (statement.isNull(column))
                throw DatabaseError(
                    QStringLiteral("The column %1 of %2 is NULL.")
                        .arg(schemaText(Table::columns[index].name), schemaText(Table::name)));
            // Decided at compile time, because the assignment from shared texts must not be
            // compiled for number and flag fields.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                if (texts) {
                    value = texts->text(statement.utf8(column));
                    return;
                }
            }
            // The qualification is needed: inside the class, the member read hides the namespace's
            // overloads.
            RowFields::read(statement, column, value);
        });
    }

private:
    // Indexed by table column, holding the result column.
    std::array<int, Table::columns.size()> m_index{};
};

// SELECT of every column of a table, in column order.
template<class Table> QString selectColumnsSql()
{
    QString columns;
    for (const ColumnDefinition& column : Table::columns) {
        if (!columns.isEmpty())
            columns += QStringLiteral(", ");
        columns += quoted(column.name);
    }
    // No semicolon ends this text, unlike the insert and update ones, so a WHERE or ORDER BY can
    // follow.
    return QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(Table::name));
}

} // namespace RowFields
