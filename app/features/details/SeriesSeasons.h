#pragma once

#include "core/player/PlayerRequests.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

// The seasons and episodes of a series, read from the provider's `get_series_info` answer. Pure
// functions over the answer as given (member order kept), so the page and its tests share one reading.

struct SeriesSeason {
    QString name;   // from the provider's season list; empty when it has no entry there
    QString number; // the season key its episodes are listed under; never empty

    bool operator==(const SeriesSeason&) const = default;
};

struct SeriesEpisode {
    QString id;
    QString title;
    QString season;
    QString episodeNumber;
    QString containerExtension;
    QString duration;
    QString image;
    QString metadataImage;
    QString overview;
    QString airDate;

    bool operator==(const SeriesEpisode&) const = default;

    // One episode object listed under `seasonKey`.
    static SeriesEpisode fromMap(const nlohmann::ordered_json& episode, const QString& seasonKey);
    // A copy improved by one episode of the metadata service's season answer.
    SeriesEpisode withMetadata(const nlohmann::ordered_json& metadataEpisode) const;
};

// Season key to its episodes, in the answer's order.
using SeriesEpisodeMap = std::vector<std::pair<QString, QList<SeriesEpisode>>>;

struct SeriesSeasonsAndEpisodes {
    SeriesEpisodeMap episodesBySeason;
    QList<SeriesSeason> seasons; // sorted
    QString selectedSeason;      // the first season's number; empty without seasons
};

namespace SeriesSeasons {

// A member as trimmed text; empty when absent or null.
QString readMapString(const nlohmann::ordered_json& map, const char* key);

// The seasons and episodes of an answer that is a JSON object ("seasons" and "episodes").
SeriesSeasonsAndEpisodes fromAnswer(const nlohmann::ordered_json& answer);

// Integers when both keys read as integers, else text by character code. Not a strict weak ordering on
// mixed keys ("9" < "10" < "1a" < "9"), so only sortSeasons may sort with it.
int compareSeasonNumbers(const QString& left, const QString& right);
// A stable insertion sort by compareSeasonNumbers: defined for every input, equal keys keep their order.
void sortSeasons(QList<SeriesSeason>& seasons);

std::optional<SeriesEpisode> findEpisodeById(const SeriesEpisodeMap& episodes, const QString& id);
QList<SeriesEpisode> episodesOf(const SeriesEpisodeMap& episodes, const QString& seasonKey);
SeriesEpisodesBySeason playerEpisodesBySeason(const SeriesEpisodeMap& episodes);

// `episodes` merged with a season answer of the metadata service by episode number; the order is kept.
QList<SeriesEpisode> mergeSeasonMetadata(const QList<SeriesEpisode>& episodes,
                                         const std::vector<nlohmann::ordered_json>& metadataEpisodes);

} // namespace SeriesSeasons
