#pragma once

#include "BrowseTitle.h"

#include "core/database/AppDatabase.h"
#include "core/database/CatalogueRows.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One read of a browser's category: a card for every row read, and the places of the cards shown under
// each sort, worked out from keys taken once per list. A new sort reorders places and reads nothing.
class BrowseList {
public:
    using Order = std::vector<qsizetype>;

    BrowseList() = default;
    // Movie rows in ascending row id, duplicates included: each sort keeps the first row of each stream
    // id in the order of the database's sorted queries (MovieOrder).
    static BrowseList ofMovieRows(const QList<Movy>& rows);
    // Titles shown in the order given whatever the sort (the newest movies).
    static BrowseList inFixedOrder(QList<BrowseTitle> titles);
    // Series rows, one per series, in SeriesOrder's orders; `newestOnly` shows the 20 newest under every
    // sort.
    static BrowseList ofSeries(const QList<Sery>& rows, bool newestOnly);

    const QList<BrowseTitle>& titles() const { return m_titles; }
    // Takes the marks read again of the same rows (same row ids in the same order); false, changing
    // nothing, when the rows are not the same.
    bool takeMarks(const std::vector<AppDatabase::RowMarks>& marks);
    Order order(MovieSortType sort) const;
    // Works out the places under `sort` now, so that order(sort) only hands them over: a list read on a
    // worker arrives on the UI thread with its first order ready.
    void prepareOrder(MovieSortType sort);

private:
    QList<BrowseTitle> m_titles;
    std::function<Order(MovieSortType)> m_order;
    std::optional<std::pair<MovieSortType, Order>> m_prepared;
};
