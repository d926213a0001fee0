/*
 * Holds the cards of one category read together with a function that gives their places under a
 * sort. The three factories differ in that function: movie keys taken once, a fixed order, or
 * series rows sorted on request. prepareOrder stores one result for order() to return.
 */
#include "BrowseList.h"

#include "MovieOrder.h"
#include "SeriesOrder.h"

#include <memory>
#include <numeric>

BrowseList BrowseList::ofMovieRows(const QList<Movy>& rows)
{
    BrowseList list;
    list.m_titles = browseTitlesOf(rows);
    // Shared ownership lets copies of the list, and of its order function, use one set of keys.
    auto keys = std::make_shared<const MovieOrder>(rows);
    list.m_order = [keys](MovieSortType sort) { return keys->order(sort); };
    return list;
}

BrowseList BrowseList::inFixedOrder(QList<BrowseTitle> titles)
{
    BrowseList list;
    list.m_titles = std::move(titles);
    // The count is captured rather than the list, which may be moved later. It is taken after the
    // move into m_titles; three titles give 0, 1, 2.
    list.m_order = [count = list.m_titles.size()](MovieSortType) {
        Order order(std::size_t(count), 0);
        std::iota(order.begin(), order.end(), qsizetype(0));
        return order;
    };
    return list;
}

BrowseList BrowseList::ofSeries(const QList<Sery>& rows, bool newestOnly)
{
    BrowseList list;
    list.m_titles = browseTitlesOf(rows);
    list.m_order = [rows, newestOnly](MovieSortType sort) {
        return newestOnly ? SeriesOrder::newestOrder(rows) : SeriesOrder::order(rows, sort);
    };
    return list;
}

BrowseList::Order BrowseList::order(MovieSortType sort) const
{
    if (m_prepared && m_prepared->first == sort)
        return m_prepared->second;
    // A default-constructed list has no order function and gives an empty order.
    return m_order ? m_order(sort) : Order();
}

void BrowseList::prepareOrder(MovieSortType sort)
{
    // Cleared first, or order() would hand back the stored result for the same sort instead of
    // working it out.
    m_prepared.reset();
    m_prepared.emplace(sort, order(sort));
}

bool BrowseList::takeMarks(const std::vector<AppDatabase::RowMarks>& marks)
{
    if (qsizetype(marks.size()) != m_titles.size())
        return false;
    // All ids are checked before any mark is written, so a mismatch halfway leaves the cards
    // untouched.
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        if (m_titles.at(i).rowId != marks[std::size_t(i)].id)
            return false;
    }
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        const AppDatabase::RowMarks& mark = marks[std::size_t(i)];
        const BrowseTitle& title = m_titles.at(i);
        // Only a card that differs goes through the non-const access, which detaches a shared
        // QList.
        if (title.favourite != mark.favourite || title.watched != mark.watched) {
            BrowseTitle& changed = m_titles[i];
            changed.favourite = mark.favourite;
            changed.watched = mark.watched;
        }
    }
    return true;
}
