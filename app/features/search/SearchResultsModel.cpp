/*
 * Holds the result cards of one section as a flat list and serves their fields to the view by
 * role. New results arrive whole through setTiles, which resets the model unless the cards are
 * equal to those already held.
 */
#include "SearchResultsModel.h"

namespace {

QString kindName(SearchTile::Kind kind)
{
    switch (kind) {
    case SearchTile::Kind::live:
        return QStringLiteral("live");
    case SearchTile::Kind::movie:
        return QStringLiteral("movie");
    case SearchTile::Kind::series:
        // Series shares the final return, so the function has a result for every path.
        break;
    }
    return QStringLiteral("series");
}

} // namespace

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a card, and cards have no children in a flat list.
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    // Refuses invalid, foreign or out-of-range indexes, so the at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchTile& tile = m_tiles.at(index.row());
    switch (role) {
    case KindRole:
        return kindName(tile.kind);
    case ImageUrlRole:
        return tile.imageUrl;
    case TitleRole:
        return tile.title;
    case SubtitleRole:
        return tile.subtitle;
    case BadgeRole:
        return tile.badge;
    case FavouriteRole:
        return tile.favourite;
    case WatchedRole:
        return tile.watched;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{KindRole, "kind"},         {ImageUrlRole, "imageUrl"}, {TitleRole, "title"},
            {SubtitleRole, "subtitle"}, {BadgeRole, "badge"},       {FavouriteRole, "favourite"},
            {WatchedRole, "watched"}};
}

void SearchResultsModel::setTiles(QList<SearchTile> tiles)
{
    if (tiles == m_tiles)
        return;
    // Compared before the move, while both lists still hold their cards.
    const bool countChanges = tiles.size() != m_tiles.size();
    beginResetModel();
    m_tiles = std::move(tiles);
    endResetModel();
    // Sent after the reset has ended, so a listener that reads count gets the new size.
    if (countChanges)
        emit countChanged();
}
