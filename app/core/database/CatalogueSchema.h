#pragma once

#include "core/xtream/CatalogueColumnLists.h"

#include <QString>

#include <array>
#include <stdexcept>
#include <string_view>

// The catalogue's four tables: their column arrays, expanded from the column lists, describe every column
// name, type and default that statements, row types and companions use.

struct ColumnDefinition {
    std::string_view name;  // column name in snake case
    std::string_view field; // row and companion field in lower camel case
    std::string_view sqlType;
    std::string_view defaultValue; // SQL literal; empty when the column has no default
    std::string_view constraint;   // further constraint; may be empty

    // name, type, NOT NULL, DEFAULT and the further constraint, as a CREATE TABLE or ADD COLUMN clause.
    QString definitionSql() const;
};

struct Movy;
struct Sery;
struct Channel;
struct ChannelCategory;
struct MoviesCompanion;
struct SeriesCompanion;
struct ChannelsCompanion;
struct ChannelCategoriesCompanion;

namespace CatalogueColumns {
inline constexpr std::array<std::string_view, 1> primaryKey{"id"};
} // namespace CatalogueColumns

struct MoviesTable {
    using Row = Movy;
    using Companion = MoviesCompanion;
    static constexpr std::string_view name = "movies";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr auto columns =
        std::to_array<ColumnDefinition>({CATALOGUE_MOVIES_COLUMNS(CATALOGUE_COLUMN_DEFINITION)});
};

struct SeriesTable {
    using Row = Sery;
    using Companion = SeriesCompanion;
    static constexpr std::string_view name = "series";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr auto columns =
        std::to_array<ColumnDefinition>({CATALOGUE_SERIES_COLUMNS(CATALOGUE_COLUMN_DEFINITION)});
};

struct ChannelsTable {
    using Row = Channel;
    using Companion = ChannelsCompanion;
    static constexpr std::string_view name = "channels";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr auto columns =
        std::to_array<ColumnDefinition>({CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_COLUMN_DEFINITION)});
};

struct ChannelCategoriesTable {
    using Row = ChannelCategory;
    using Companion = ChannelCategoriesCompanion;
    static constexpr std::string_view name = "channel_categories";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr auto columns =
        std::to_array<ColumnDefinition>({CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_COLUMN_DEFINITION)});
};

// Index of a column in its table's list. A name that is no column is a programming error: it fails to
// compile where the index is computed at compile time and throws otherwise.
template<class Table> constexpr std::size_t columnIndex(std::string_view column)
{
    for (std::size_t i = 0; i < Table::columns.size(); ++i) {
        if (Table::columns[i].name == column)
            return i;
    }
    throw std::invalid_argument("not a column of this table");
}

// A name of the schema as text.
QString schemaText(std::string_view text);
// Quoted SQL identifier.
QString quoted(std::string_view identifier);

// CREATE TABLE IF NOT EXISTS with every column definition in column order.
template<class Table> QString createTableSql()
{
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(Table::name) + QStringLiteral(" (");
    for (std::size_t i = 0; i < Table::columns.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += Table::columns[i].definitionSql();
    }
    return sql + QStringLiteral(");");
}

// ALTER TABLE ... ADD COLUMN with the column's full definition.
template<class Table> QString addColumnSql(std::string_view column)
{
    return QStringLiteral("ALTER TABLE ") + quoted(Table::name) + QStringLiteral(" ADD COLUMN ") +
           Table::columns[columnIndex<Table>(column)].definitionSql() + QStringLiteral(";");
}
