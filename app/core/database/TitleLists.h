#pragma once

#include "CatalogueListRules.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

class SqliteConnection;

// What a list with one entry per title reads: the rows a condition selects, in an order, the first row
// of each title in that order, optionally reordered by numeric rating.
struct TitleListQuery {
    QString where;                           // SQL condition with at most one parameter; empty: every row
    std::optional<QString> argument;         // bound to that parameter
    CatalogueListRules::SqlOrder order;      // no column: the database's own order, ascending id
    std::optional<MovieSortType> ratingSort; // a rating order applied to the titles kept
};

// Reads a list of titles of the movies or series table on one snapshot of the file.
//
// The order and the duplicate removal work on the ids, title keys and order keys alone; whole rows are
// read only for the titles kept, straight into their places. Neither SQLite's sort of whole rows nor
// the rows of dropped duplicates are paid for. Rows that tie in the order come in ascending id.
template<class Table>
QList<typename Table::Row> readTitleList(SqliteConnection& connection, const TitleListQuery& query);
