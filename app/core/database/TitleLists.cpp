#include "TitleLists.h"

#include "RowFields.h"
#include "SqliteConnection.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
    std::uint32_t keyOffset = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t titleOffset = 0;
    std::uint32_t titleLength = 0;
    double rating = 0;
};

quint64 bigEndianPrefix(std::string_view bytes)
{
    quint64 prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    return prefix;
}

// The keys of the selected rows. One object serves every list its worker thread reads: its buffers keep
// their memory from one list to the next, as fresh memory costs more than the work done in it.
class Entries {
public:
    template<class Table> void read(SqliteConnection& connection, const TitleListQuery& query)
    {
        m_entries.clear();
        m_bytes.clear();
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

    // Keeps the first entry of each title, in order.
    void keepFirstOfEachTitle()
    {
        m_seen.clear();
        m_seen.reserve(qsizetype(m_entries.size()));
        std::size_t kept = 0;
        for (const Entry& entry : m_entries) {
            if (m_seen.insert(title(entry), entry.id))
                m_entries[kept++] = entry;
        }
        m_entries.resize(kept);
    }

    // Where each entry goes in the result, by ascending id: in the entries' order, or in a rating order
    // of them.
    const std::vector<std::pair<qint64, qsizetype>>& places(std::optional<MovieSortType> ratingSort)
    {
        m_places.clear();
        if (ratingSort) {
            std::vector<double> ratings;
            ratings.reserve(m_entries.size());
            for (const Entry& entry : m_entries)
                ratings.push_back(entry.rating);
            const std::vector<qsizetype> order = CatalogueListRules::ratingOrder(ratings, *ratingSort);
            for (std::size_t place = 0; place < order.size(); ++place)
                m_places.emplace_back(m_entries[std::size_t(order[place])].id, qsizetype(place));
        } else {
            for (std::size_t place = 0; place < m_entries.size(); ++place)
                m_places.emplace_back(m_entries[place].id, qsizetype(place));
        }
        std::sort(m_places.begin(), m_places.end());
        return m_places;
    }

private:
    std::pair<std::uint32_t, std::uint32_t> keep(std::string_view text)
    {
        if (m_bytes.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
            throw DatabaseError(QStringLiteral("The list's keys exceed 4 GiB."));
        const auto offset = std::uint32_t(m_bytes.size());
        if (!text.empty())
            m_bytes.append(text);
        return {offset, std::uint32_t(text.size())};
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
    TitleSet m_seen;
    std::vector<std::pair<qint64, qsizetype>> m_places;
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
    SharedTexts texts(qsizetype(places.size()) * SharedTexts::rowCharacters);
    const qint64 first = places.front().first;
    const qint64 last = places.back().first;
    if (qint64(places.size()) * lookUpRatio < last - first + 1) {
        SqliteStatement statement = connection.prepare(select + QStringLiteral(" WHERE \"id\" = ?;"));
        const RowReader<Table> reader(statement);
        for (const auto& [id, place] : places) {
            statement.bindInteger(1, id);
            if (statement.step())
                reader.readInto(statement, rows[place], &texts);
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
        thread_local Entries entries;
        entries.read<Table>(connection, query);
        entries.sort(query.order.descending);
        entries.keepFirstOfEachTitle();
        const auto& places = entries.places(query.ratingSort);
        QList<typename Table::Row> rows(qsizetype(places.size()));
        readPlacedRows<Table>(connection, places, rows);
        return rows;
    });
}

template QList<Movy> readTitleList<MoviesTable>(SqliteConnection&, const TitleListQuery&);
template QList<Sery> readTitleList<SeriesTable>(SqliteConnection&, const TitleListQuery&);
