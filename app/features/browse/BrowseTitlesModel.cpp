#include "BrowseTitlesModel.h"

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
    if (parent.isValid())
        return 0;
    return int(m_shown ? m_shown->size() : qsizetype(m_order.size()));
}

qsizetype BrowseTitlesModel::placeOf(int row) const
{
    return m_shown ? m_shown->at(row) : m_order[std::size_t(row)];
}

QVariant BrowseTitlesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BrowseTitle& title = m_titles.at(placeOf(index.row()));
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
    m_shown = m_filter.matches(m_searchText, m_order);
    endResetModel();
}

void BrowseTitlesModel::setOrder(std::vector<qsizetype> order)
{
    beginResetModel();
    m_order = std::move(order);
    m_shown = m_filter.matches(m_searchText, m_order);
    endResetModel();
}

void BrowseTitlesModel::setMarks(QList<BrowseTitle> titles)
{
    beginResetModel();
    m_titles = std::move(titles);
    endResetModel();
}

void BrowseTitlesModel::setSearchText(const QString& text)
{
    beginResetModel();
    m_searchText = text;
    m_shown = m_filter.matches(m_searchText, m_order);
    endResetModel();
}

std::optional<BrowseTitle> BrowseTitlesModel::titleAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return m_titles.at(placeOf(row));
}
