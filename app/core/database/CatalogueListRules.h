#pragma once

#include "CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_set>

// The in-memory rules of the catalogue lists: one entry per title, the rating orders and the bounded
// home lists.
namespace CatalogueListRules {

// The title keys met so far. A title's key is its provider id (stream id of a movie, series id of a
// series) when that is not empty (an id of spaces counts), else "row:" and the row id, so rows without
// a provider id are never merged. Keys are kept as UTF-8 bytes: short ids need no allocation.
class TitleSet {
public:
    // True the first time a title's key is offered.
    bool insert(std::string_view providerIdUtf8, qint64 rowId);
    bool insert(const Movy& movie) { return insert(movie.streamId, movie.id); }
    bool insert(const Sery& series) { return insert(series.seriesId, series.id); }
    void reserve(qsizetype count) { m_keys.reserve(std::size_t(count)); }

private:
    bool insert(const QString& providerId, qint64 rowId);
    std::unordered_set<std::string> m_keys;
};

// The rating read as a decimal number (optional sign, fraction and exponent, surrounding white space);
// 0 when it is not such a number.
double numericRating(const QString& rating);

// The two rating orders reorder by numeric rating (equal ratings in no defined order); the other orders
// return the list unchanged.
QList<Movy> sortMoviesInMemoryIfNeeded(QList<Movy> movies, MovieSortType sort);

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
