/*
 * Presents the seasons and the episodes of a series to QML as two flat list models. Each model
 * holds its own list, which is handed over whole; views find a role through roleNames and read it
 * through data. Setting a list resets the model, while updateEpisodes goes through
 * ListRows::apply.
 */
#include "SeriesEpisodeModels.h"

#include "core/models/ListRows.h"

int SeriesSeasonListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a view asks for children of a row, and a flat list has none.
    return parent.isValid() ? 0 : int(m_seasons.size());
}

QVariant SeriesSeasonListModel::data(const QModelIndex& index, int role) const
{
    // A row past the end gives an invalid QVariant instead of reading outside the list.
    if (!index.isValid() || index.row() >= m_seasons.size())
        return {};
    const SeriesSeason& season = m_seasons.at(index.row());
    switch (role) {
    case NameRole:
        return season.name;
    case NumberRole:
        return season.number;
    default:
        return {};
    }
}

QHash<int, QByteArray> SeriesSeasonListModel::roleNames() const
{
    return {{NameRole, "name"}, {NumberRole, "number"}};
}

void SeriesSeasonListModel::setSeasons(QList<SeriesSeason> seasons)
{
    // The list must change between the two reset calls, so that views drop their old rows and
    // indexes before reading new ones.
    beginResetModel();
    m_seasons = std::move(seasons);
    endResetModel();
}

int SeriesEpisodeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_episodes.size());
}

QVariant SeriesEpisodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_episodes.size())
        return {};
    const SeriesEpisode& episode = m_episodes.at(index.row());
    switch (role) {
    case IdRole:
        return episode.id;
    case TitleRole:
        return episode.title;
    case EpisodeNumberRole:
        return episode.episodeNumber;
    case DurationRole:
        return episode.duration;
    case ImageRole:
        return episode.image;
    case MetadataImageRole:
        return episode.metadataImage;
    case OverviewRole:
        return episode.overview;
    case AirDateRole:
        return episode.airDate;
    default:
        return {};
    }
}

QHash<int, QByteArray> SeriesEpisodeListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks the QML that uses it. A plain "id" is
    // reserved in QML, hence "episodeId".
    return {{IdRole, "episodeId"},      {TitleRole, "title"},    {EpisodeNumberRole, "episodeNumber"},
            {DurationRole, "duration"}, {ImageRole, "image"},    {MetadataImageRole, "metadataImage"},
            {OverviewRole, "overview"}, {AirDateRole, "airDate"}};
}

void SeriesEpisodeListModel::setEpisodes(QList<SeriesEpisode> episodes)
{
    beginResetModel();
    m_episodes = std::move(episodes);
    endResetModel();
}

void SeriesEpisodeListModel::updateEpisodes(QList<SeriesEpisode> episodes)
{
    // Rows are matched by episode id, then compared over the whole struct, so a changed overview
    // alone marks a row as different.
    ListRows::apply(
        *this, m_episodes, std::move(episodes), [](const SeriesEpisode& episode) { return episode.id; },
        [](const SeriesEpisode& held, const SeriesEpisode& next) { return held == next; });
}
