#pragma once

#include <QString>

#include <array>
#include <stdexcept>
#include <string_view>

// The catalogue's four tables: one column list each, the single source of every column name, type and
// default that statements, row types and companions use.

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
inline constexpr ColumnDefinition id{"id", "id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"};
inline constexpr std::array<std::string_view, 1> primaryKey{"id"};
} // namespace CatalogueColumns

struct MoviesTable {
    using Row = Movy;
    using Companion = MoviesCompanion;
    static constexpr std::string_view name = "movies";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr std::array<ColumnDefinition, 12> columns{{
        CatalogueColumns::id,
        {"name", "name", "TEXT", "''", ""},
        {"stream_id", "streamId", "TEXT", "''", ""},
        {"stream_icon", "streamIcon", "TEXT", "''", ""},
        {"rating", "rating", "TEXT", "''", ""},
        {"category_id", "categoryId", "TEXT", "''", ""},
        {"added", "added", "TEXT", "''", ""},
        {"is_favourite", "isFavourite", "INTEGER", "0", "CHECK (\"is_favourite\" IN (0, 1))"},
        {"is_watched", "isWatched", "INTEGER", "0", "CHECK (\"is_watched\" IN (0, 1))"},
        {"watch_progress", "watchProgress", "INTEGER", "0", ""},
        {"watch_duration", "watchDuration", "INTEGER", "0", ""},
        {"last_watched_at", "lastWatchedAt", "INTEGER", "0", ""},
    }};
};

struct SeriesTable {
    using Row = Sery;
    using Companion = SeriesCompanion;
    static constexpr std::string_view name = "series";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr std::array<ColumnDefinition, 9> columns{{
        CatalogueColumns::id,
        {"series_id", "seriesId", "TEXT", "''", ""},
        {"name", "name", "TEXT", "''", ""},
        {"cover", "cover", "TEXT", "''", ""},
        {"rating", "rating", "TEXT", "''", ""},
        {"last_modified", "lastModified", "TEXT", "''", ""},
        {"category_id", "categoryId", "TEXT", "''", ""},
        {"is_favourite", "isFavourite", "INTEGER", "0", "CHECK (\"is_favourite\" IN (0, 1))"},
        {"is_watched", "isWatched", "INTEGER", "0", "CHECK (\"is_watched\" IN (0, 1))"},
    }};
};

struct ChannelsTable {
    using Row = Channel;
    using Companion = ChannelsCompanion;
    static constexpr std::string_view name = "channels";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr std::array<ColumnDefinition, 10> columns{{
        CatalogueColumns::id,
        {"stream_id", "streamId", "TEXT", "''", ""},
        {"name", "name", "TEXT", "''", ""},
        {"stream_icon", "streamIcon", "TEXT", "''", ""},
        {"category_id", "categoryId", "TEXT", "''", ""},
        {"category_name", "categoryName", "TEXT", "''", ""},
        {"direct_source", "directSource", "TEXT", "''", ""},
        {"tv_archive", "tvArchive", "INTEGER", "0", ""},
        {"epg_channel_id", "epgChannelId", "INTEGER", "0", ""},
        {"is_favourite", "isFavourite", "INTEGER", "0", "CHECK (\"is_favourite\" IN (0, 1))"},
    }};
};

struct ChannelCategoriesTable {
    using Row = ChannelCategory;
    using Companion = ChannelCategoriesCompanion;
    static constexpr std::string_view name = "channel_categories";
    static constexpr auto primaryKey = CatalogueColumns::primaryKey;
    static constexpr std::array<ColumnDefinition, 6> columns{{
        CatalogueColumns::id,
        {"category_id", "categoryId", "TEXT", "''", ""},
        {"category_name", "categoryName", "TEXT", "''", ""},
        {"parent_id", "parentId", "TEXT", "'0'", ""},
        {"type", "type", "TEXT", "'live'", ""},
        {"is_hidden", "isHidden", "INTEGER", "0", "CHECK (\"is_hidden\" IN (0, 1))"},
    }};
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
