#pragma once

#include "CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The in-memory rules of the catalogue lists: one entry per title, the rating orders and the bounded
// home lists.
namespace CatalogueListRules {

// The title keys met so far. A title's key is its provider id (stream id of a movie, series id of a
// series) when that is not empty (an id of spaces counts), else "row:" and the row id, so rows without
// a provider id are never merged. Keys are kept as UTF-8 bytes back to back in one buffer with an open
// addressing table over them: a list of 100,000 titles costs no allocation per title.
class TitleSet {
public:
    // True the first time a title's key is offered.
    bool insert(std::string_view providerIdUtf8, qint64 rowId);
    bool insert(const Movy& movie) { return insert(movie.streamId, movie.id); }
    bool insert(const Sery& series) { return insert(series.seriesId, series.id); }
    void reserve(qsizetype count);
    // Forgets every key and keeps the memory.
    void clear();

private:
    struct Key {
        std::size_t hash;
        std::size_t offset; // in m_bytes
        std::size_t length;
    };

    bool insert(const QString& providerId, qint64 rowId);
    bool insertKey(std::string_view key);
    std::string_view keyText(const Key& key) const { return {m_bytes.data() + key.offset, key.length}; }
    void rehash(std::size_t slotCount);

    std::string m_bytes;
    std::vector<Key> m_keys;
    std::vector<std::uint32_t> m_slots; // 0: empty; otherwise an index into m_keys plus one
};

// The rating read as a decimal number (optional sign, fraction and exponent, surrounding white space);
// 0 when it is not such a number.
double numericRating(const QString& rating);
// The same of the rating's UTF-8 bytes.
double numericRating(std::string_view ratingUtf8);

// The places of the ratings in a rating order: element i of the result is the index of the rating that
// comes i-th. Equal ratings keep their order.
std::vector<qsizetype> ratingOrder(const std::vector<double>& ratings, MovieSortType sort);
// True for the two rating orders.
bool isRatingOrder(MovieSortType sort);

// The two rating orders reorder by numeric rating (equal ratings in no defined order); the other orders
// return the list unchanged.
QList<Movy> sortMoviesInMemoryIfNeeded(QList<Movy> movies, MovieSortType sort);

// The column a sort orders by in SQL and its direction.
struct SqlOrder {
    std::string_view column;
    bool descending = false;
};
SqlOrder movieSqlOrder(MovieSortType sort);
// The ordering term of an order, for example "added" DESC.
QString orderSql(SqlOrder order);

// The SQL ordering of a sort: one term, no tie-break.
QString movieDbSortTerm(MovieSortType sort);

// The first 20 titles of an ordered table read in pages of 100: each page is handed to take() until
// wantsMore() turns false.
template<class Row> class FirstTitles {
public:
    static constexpr int limit = 20;
    static constexpr int pageSize = 100;

    bool wantsMore() const { return m_more && m_rows.size() < limit; }
    // Where the next page starts: the rows read so far, used or not.
    qint64 offset() const { return m_offset; }

    void take(const QList<Row>& page)
    {
        if (page.isEmpty()) {
            m_more = false;
            return;
        }
        for (const Row& row : page) {
            if (m_rows.size() >= limit)
                break;
            if (m_seen.insert(row))
                m_rows.append(row);
        }
        m_offset += page.size();
    }

    QList<Row> rows() const { return m_rows; }

private:
    QList<Row> m_rows;
    TitleSet m_seen;
    qint64 m_offset = 0;
    bool m_more = true;
};

} // namespace CatalogueListRules
