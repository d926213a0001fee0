#include "TitleLists.h"

#include "RowFields.h"
#include "SqliteConnection.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

using CatalogueListRules::TitleSet;

namespace {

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

// A row as the order and the duplicate removal see it; its texts lie in the byte buffer.
struct Entry {
    quint64 prefix = 0; // the order key's first eight bytes, big-endian: most comparisons end here
    qint64 id = 0;
    std::size_t keyOffset = 0;
    std::size_t keyLength = 0;
    std::size_t titleOffset = 0;
    std::size_t titleLength = 0;
    double rating = 0;
};

quint64 bigEndianPrefix(std::string_view bytes)
{
    quint64 prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    return prefix;
}

// The keys of every selected row, in no particular order.
class Entries {
public:
    template<class Table> void read(SqliteConnection& connection, const TitleListQuery& query)
    {
        const bool ordered = !query.order.column.empty();
        QString columns = quoted("id") + QStringLiteral(", ") + quoted(titleColumn<Table>());
        if (ordered)
            columns += QStringLiteral(", ") + quoted(query.order.column);
        if (query.ratingSort)
            columns += QStringLiteral(", ") + quoted("rating");
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(Table::name));
        if (!query.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + query.where;
        SqliteStatement statement = connection.prepare(sql + QLatin1Char(';'));
        if (query.argument)
            statement.bindText(1, *query.argument);

        const int ratingColumn = ordered ? 3 : 2;
        while (statement.step()) {
            Entry entry;
            entry.id = statement.integer(0);
            std::tie(entry.titleOffset, entry.titleLength) = keep(statement.utf8(1));
            if (ordered) {
                const std::string_view key = statement.utf8(2);
                entry.prefix = bigEndianPrefix(key);
                std::tie(entry.keyOffset, entry.keyLength) = keep(key);
            }
            if (query.ratingSort)
                entry.rating = CatalogueListRules::numericRating(statement.utf8(ratingColumn));
            m_entries.push_back(entry);
        }
    }

    // Text columns compare byte-wise as SQLite's BINARY collation does; ties go by ascending id.
    void sort(bool descending)
    {
        std::sort(m_entries.begin(), m_entries.end(), [this, descending](const Entry& a, const Entry& b) {
            if (a.prefix != b.prefix)
                return descending ? a.prefix > b.prefix : a.prefix < b.prefix;
            const int order = key(a).compare(key(b));
            if (order != 0)
                return descending ? order > 0 : order < 0;
            return a.id < b.id;
        });
    }

    // The first entry of each title, in order.
    std::vector<Entry> firstOfEachTitle() const
    {
        TitleSet seen;
        seen.reserve(qsizetype(m_entries.size()));
        std::vector<Entry> kept;
        kept.reserve(m_entries.size());
        for (const Entry& entry : m_entries) {
            if (seen.insert(title(entry), entry.id))
                kept.push_back(entry);
        }
        return kept;
    }

private:
    std::pair<std::size_t, std::size_t> keep(std::string_view text)
    {
        const std::size_t offset = m_bytes.size();
        if (!text.empty())
            m_bytes.append(text);
        return {offset, text.size()};
    }
    std::string_view key(const Entry& entry) const
    {
        return {m_bytes.data() + entry.keyOffset, entry.keyLength};
    }
    std::string_view title(const Entry& entry) const
    {
        return {m_bytes.data() + entry.titleOffset, entry.titleLength};
    }

    std::vector<Entry> m_entries;
    std::string m_bytes;
};

// Reads the whole rows of the given ids into their places in `rows`. `places` is sorted by id.
template<class Table>
void readPlacedRows(SqliteConnection& connection, const std::vector<std::pair<qint64, qsizetype>>& places,
                    QList<typename Table::Row>& rows)
{
    using RowFields::RowReader;
    if (places.empty())
        return;
    const QString select = RowFields::selectColumnsSql<Table>();
    const qint64 first = places.front().first;
    const qint64 last = places.back().first;
    if (qint64(places.size()) * lookUpRatio < last - first + 1) {
        SqliteStatement statement = connection.prepare(select + QStringLiteral(" WHERE \"id\" = ?;"));
        const RowReader<Table> reader(statement);
        for (const auto& [id, place] : places) {
            statement.bindInteger(1, id);
            if (statement.step())
                reader.readInto(statement, rows[place]);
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
    while (next != places.cend() && statement.step()) {
        const qint64 id = statement.integer(idColumn);
        while (next != places.cend() && next->first < id)
            ++next;
        if (next != places.cend() && next->first == id) {
            reader.readInto(statement, rows[next->second]);
            ++next;
        }
    }
}

} // namespace

template<class Table>
QList<typename Table::Row> readTitleList(SqliteConnection& connection, const TitleListQuery& query)
{
    return connection.readConsistently([&connection, &query] {
        Entries entries;
        entries.read<Table>(connection, query);
        entries.sort(query.order.descending);
        std::vector<Entry> kept = entries.firstOfEachTitle();

        // The place of each kept title in the result.
        std::vector<std::pair<qint64, qsizetype>> places;
        places.reserve(kept.size());
        if (query.ratingSort) {
            std::vector<double> ratings;
            ratings.reserve(kept.size());
            for (const Entry& entry : kept)
                ratings.push_back(entry.rating);
            const std::vector<qsizetype> order = CatalogueListRules::ratingOrder(ratings, *query.ratingSort);
            for (std::size_t place = 0; place < order.size(); ++place)
                places.emplace_back(kept[std::size_t(order[place])].id, qsizetype(place));
        } else {
            for (std::size_t place = 0; place < kept.size(); ++place)
                places.emplace_back(kept[place].id, qsizetype(place));
        }
        std::sort(places.begin(), places.end());

        QList<typename Table::Row> rows(qsizetype(places.size()));
        readPlacedRows<Table>(connection, places, rows);
        return rows;
    });
}

template QList<Movy> readTitleList<MoviesTable>(SqliteConnection&, const TitleListQuery&);
template QList<Sery> readTitleList<SeriesTable>(SqliteConnection&, const TitleListQuery&);
