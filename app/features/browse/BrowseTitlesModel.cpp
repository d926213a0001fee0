/*
 * Presents the cards to the grid through three layers: m_titles holds them, m_order lists places
 * in them for the sort, and m_rows keeps the places that pass the search text. New lists, orders
 * and searches reset the model, while updateTitles and setMarks go through replaceRows, which
 * changes rows one by one. shownPlaces reads the filter, the order and the search text, so these
 * must be set before it is called.
 */
#include "BrowseTitlesModel.h"

#include "core/models/ListRows.h"

namespace {

// The rating text a card shows.
QString shownRating(const QString& rating)
{
    return rating.isEmpty() ? QStringLiteral("--") : rating;
}

} // namespace

BrowseTitlesModel::BrowseTitlesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int BrowseTitlesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    if (parent.isValid())
        return 0;
    return int(m_rows.size());
}

const BrowseTitle& BrowseTitlesModel::titleOf(qsizetype place) const
{
    // Place 4 reads m_titles; place -5 reads entry -1 - (-5) = 4 of the list being replaced.
    return place >= 0 ? m_titles.at(place) : m_replaced.at(-1 - place);
}

QList<qsizetype> BrowseTitlesModel::shownPlaces() const
{
    // Without a result from the filter, the whole order is shown.
    if (std::optional<QList<qsizetype>> matching = m_filter.matches(m_searchText, m_order))
        return std::move(*matching);
    return QList<qsizetype>(m_order.cbegin(), m_order.cend());
}

QVariant BrowseTitlesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BrowseTitle& title = titleOf(m_rows.at(index.row()));
    switch (role) {
    case TitleIdRole:
        return title.id;
    case Qt::DisplayRole:
    case NameRole:
        return title.name;
    case PosterRole:
        return title.poster;
    case RatingRole:
        return shownRating(title.rating);
    case FavouriteRole:
        return title.favourite;
    case WatchedRole:
        return title.watched;
    default:
        return {};
    }
}

QHash<int, QByteArray> BrowseTitlesModel::roleNames() const
{
    return {{TitleIdRole, "titleId"}, {NameRole, "name"},           {PosterRole, "poster"},
            {RatingRole, "rating"},   {FavouriteRole, "favourite"}, {WatchedRole, "watched"}};
}

void BrowseTitlesModel::setTitles(QList<BrowseTitle> titles, std::vector<qsizetype> order)
{
    beginResetModel();
    m_titles = std::move(titles);
    m_filter.setTitles(m_titles);
    m_order = std::move(order);
    m_rows = shownPlaces();
    endResetModel();
}

void BrowseTitlesModel::updateTitles(QList<BrowseTitle> titles, std::vector<qsizetype> order)
{
    // The filter takes the new titles before they are moved away, and shownPlaces then works from
    // the new filter and order while m_rows still describes the old list.
    m_filter.setTitles(titles);
    m_order = std::move(order);
    replaceRows(std::move(titles), shownPlaces());
}

void BrowseTitlesModel::replaceRows(QList<BrowseTitle> titles, QList<qsizetype> places)
{
    // The rows shown keep reading the titles they came from until each is removed or takes its new place.
    m_replaced = std::exchange(m_titles, std::move(titles));
    // Marks each row as belonging to the old list: 0 becomes -1 and 4 becomes -5. Shifting by one
    // keeps place 0 distinct from the new list's place 0.
    for (qsizetype& place : m_rows)
        place = -1 - place;
    // Cards are paired by catalogue row id, not by place, since a title may have moved. The second
    // function compares all that a card shows, so a new card field must be added there too.
    ListRows::apply(
        *this, m_rows, std::move(places), [this](qsizetype place) { return titleOf(place).rowId; },
        [this](qsizetype held, qsizetype next) {
            const BrowseTitle& was = titleOf(held);
            const BrowseTitle& now = titleOf(next);
            return was.id == now.id && was.name == now.name && was.poster == now.poster &&
                   was.rating == now.rating && was.favourite == now.favourite && was.watched == now.watched;
        });
    // Cleared only after the rows have taken their new places, because negative places read from
    // it.
    m_replaced.clear();
}

void BrowseTitlesModel::setOrder(std::vector<qsizetype> order)
{
    beginResetModel();
    m_order = std::move(order);
    m_rows = shownPlaces();
    endResetModel();
}

void BrowseTitlesModel::setMarks(QList<BrowseTitle> titles)
{
    // Copied before replaceRows turns the places in m_rows negative. The new titles must stand at
    // the same places as the old, as takeMarks ensures.
    QList<qsizetype> places = m_rows;
    replaceRows(std::move(titles), std::move(places));
}

void BrowseTitlesModel::setSearchText(const QString& text)
{
    beginResetModel();
    m_searchText = text;
    m_rows = shownPlaces();
    endResetModel();
}

std::optional<BrowseTitle> BrowseTitlesModel::titleAt(int row) const
{
    // A row outside the grid, such as -1, gives none; otherwise the caller gets a copy that
    // outlives later changes to the model.
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return titleOf(m_rows.at(row));
}
