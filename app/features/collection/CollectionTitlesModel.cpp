/*
 * Feeds the grid from one list of titles, with two ways to replace it: a full reset, or a
 * row-by-row change that needs a stable key and a content comparison for each title.
 */
#include "CollectionTitlesModel.h"

#include "core/models/ListRows.h"

int CollectionTitlesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant CollectionTitlesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_titles.size())
        return {};
    const CollectionTitle& title = m_titles.at(index.row());
    switch (role) {
    case TitleRole:
        return title.item.title;
    case PosterRole:
        return title.item.poster.value_or(QString());
    case KindRole:
        return MetadataTypes::name(title.item.type);
    case LocalIdRole:
        return title.localId;
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionTitlesModel::roleNames() const
{
    return {{TitleRole, "title"}, {PosterRole, "poster"}, {KindRole, "kind"}, {LocalIdRole, "localId"}};
}

void CollectionTitlesModel::setTitles(QList<CollectionTitle> titles)
{
    beginResetModel();
    m_titles = std::move(titles);
    endResetModel();
}

void CollectionTitlesModel::updateTitles(QList<CollectionTitle> titles)
{
    ListRows::apply(
        *this, m_titles, std::move(titles),
        [](const CollectionTitle& title) {
            // The kind belongs in the key because a movie and a series may share a localId; this
            // matches isSameTitle.
            return MetadataTypes::name(title.item.type) + QLatin1Char(':') + title.localId;
        },
        [](const CollectionTitle& held, const CollectionTitle& next) {
            // Only the title and poster are compared, since the kind and id already form the key.
            return held.item.title == next.item.title && held.item.poster == next.item.poster;
        });
}
