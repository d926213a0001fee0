/*
 * Reads a movies or series list in two passes. readKeys fetches only ids, title keys, order keys
 * and ratings into a TitleOrder, which sorts them and drops repeated titles; placesById then notes
 * where each remaining id belongs, and readPlacedRows loads the whole rows into those places. Both
 * passes run inside one readConsistently call, so the ids found by the first still fit the rows
 * read by the second.
 */
#include "TitleLists.h"

#include "RowFields.h"
#include "SqliteConnection.h"
#include "TitleOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Declared without a body, so a table that has no specialisation cannot be built into a list.
template<class Table> constexpr std::string_view titleColumn();
template<> constexpr std::string_view titleColumn<MoviesTable>()
{
    return "stream_id";
}
template<> constexpr std::string_view titleColumn<SeriesTable>()
{
    return "series_id";
}

// Fewer kept titles than one in this many rows of their id span are looked up one by one; more are read
// in one pass over the span.
constexpr qint64 lookUpRatio = 16;

// Reads the keys of the selected rows into the order.
template<class Table>
void readKeys(SqliteConnection& connection, const TitleListQuery& query, TitleOrder& order)
{
    // The order is reused between lists, and an earlier one may have ended in an exception
    // halfway.
    order.clear();
    const bool ordered = !query.order.column.empty();
    QString columns = quoted("id") + QStringLiteral(", ") + quoted(titleColumn<Table>());
    if (ordered)
        columns += QStringLiteral(", ") + quoted(query.order.column);
    if (query.ratingSort)
        columns += QStringLiteral(", ") + quoted("rating");
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(Table::name));
    if (!query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + query.where;
    // The SQL has no ORDER BY: TitleOrder does the sorting. The condition is part of the SQL text,
    // so a value for it travels in query.argument and is bound as parameter 1.
    SqliteStatement statement = connection.prepare(sql + QLatin1Char(';'));
    if (query.argument)
        statement.bindText(1, *query.argument);

    // Columns are id 0, title 1, then the order key if there is one, then the rating. The rating
    // is therefore column 3 with an order key and 2 without.
    const int ratingColumn = ordered ? 3 : 2;
    while (statement.step()) {
        // The views last only until the next step; add() copies their bytes.
        order.add(statement.integer(0), statement.utf8(1), ordered ? statement.utf8(2) : std::string_view(),
                  query.ratingSort ? CatalogueListRules::numericRating(statement.utf8(ratingColumn)) : 0);
    }
}

// Where each kept row goes in the result, by ascending id.
std::vector<std::pair<qint64, qsizetype>> placesById(const std::vector<qint64>& orderedIds)
{
    std::vector<std::pair<qint64, qsizetype>> places;
    places.reserve(orderedIds.size());
    for (std::size_t place = 0; place < orderedIds.size(); ++place)
        places.emplace_back(orderedIds[place], qsizetype(place));
    // Pairs compare by id first: ordered ids 30, 10, 20 become (10, 1), (20, 2), (30, 0).
    std::sort(places.begin(), places.end());
    return places;
}

// Reads the whole rows of the given ids into their places in `rows`. `places` is sorted by id.
template<class Table>
void readPlacedRows(SqliteConnection& connection, const std::vector<std::pair<qint64, qsizetype>>& places,
                    QList<typename Table::Row>& rows)
{
    using RowFields::RowReader;
    if (places.empty())
        return;
    const QString select = RowFields::selectColumnsSql<Table>();
    SharedTexts texts(qsizetype(places.size()) * SharedTexts::rowCharacters);
    const qint64 first = places.front().first;
    const qint64 last = places.back().first;
    // With 100 rows spread over ids 1 to 10000, 100 * 16 = 1600 is below 10000 and each id is
    // looked up; with 1000 rows, 16000 is not, and the span is read in one pass.
    if (qint64(places.size()) * lookUpRatio < last - first + 1) {
        SqliteStatement statement = connection.prepare(select + QStringLiteral(" WHERE \"id\" = ?;"));
        const RowReader<Table> reader(statement);
        for (const auto& [id, place] : places) {
            statement.bindInteger(1, id);
            // The id is expected to match one row at most, so one step is enough. An id without a
            // row leaves its place default-constructed.
            if (statement.step())
                reader.readInto(statement, rows[place], &texts);
            // Needed before the next bindInteger, as the statement has been stepped.
            statement.reset();
        }
        return;
    }
    SqliteStatement statement =
        connection.prepare(select + QStringLiteral(" WHERE \"id\" BETWEEN ? AND ? ORDER BY \"id\";"));
    statement.bindInteger(1, first);
    statement.bindInteger(2, last);
    const RowReader<Table> reader(statement);
    const int idColumn = reader.resultColumn(columnIndex<Table>("id"));
    auto next = places.cbegin();
    // Merges two sequences that both ascend by id, which is why the query needs its ORDER BY. For
    // places 10 and 20 and rows 10, 15, 20, row 15 matches nothing and is passed over. The loop
    // ends once the last place is filled.
    while (next != places.cend() && statement.step()) {
        const qint64 id = statement.integer(idColumn);
        while (next != places.cend() && next->first < id)
            ++next;
        if (next != places.cend() && next->first == id) {
            reader.readInto(statement, rows[next->second], &texts);
            ++next;
        }
    }
}

} // namespace

template<class Table>
QList<typename Table::Row> readTitleList(SqliteConnection& connection, const TitleListQuery& query)
{
    return connection.readConsistently([&connection, &query] {
        // One order serves every list its worker thread reads: fresh memory costs more than the work.
        thread_local TitleOrder order;
        readKeys<Table>(connection, query, order);
        // Sorting comes before the duplicate removal, because the order decides which row of a
        // title is kept. Without an order column the keys are all empty and the ids alone decide,
        // ascending.
        order.sort(query.order.descending);
        order.keepFirstOfEachTitle();
        const auto places = placesById(order.orderedIds(query.ratingSort));
        QList<typename Table::Row> rows(qsizetype(places.size()));
        readPlacedRows<Table>(connection, places, rows);
        return rows;
    });
}

// The template's body lives in this file, so each table needs its instantiation here as well as
// its titleColumn.
template QList<Movy> readTitleList<MoviesTable>(SqliteConnection&, const TitleListQuery&);
template QList<Sery> readTitleList<SeriesTable>(SqliteConnection&, const TitleListQuery&);
