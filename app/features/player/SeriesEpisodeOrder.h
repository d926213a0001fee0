#pragma once

#include "core/player/PlayerRequests.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The series player's playing order and how it finds its episodes.

// Season keys by their value as a whole number (a key that is none counts as 0), equal values in the
// caller's order: "Specials", "1", "2", "10".
QStringList orderedSeasonKeys(const SeriesEpisodesBySeason& seasons);
// Every episode: the seasons in that order, each list in its own order.
QList<SeriesPlayerEpisode> allEpisodes(const SeriesEpisodesBySeason& seasons);
// The list under `seasonKey`; empty when there is none.
QList<SeriesPlayerEpisode> seasonEpisodes(const SeriesEpisodesBySeason& seasons, const QString& seasonKey);

// Stands in when a series has no episodes at all: no id, so it never plays.
SeriesPlayerEpisode fallbackEpisode();

struct ResolvedEpisode {
    SeriesPlayerEpisode episode;
    QString seasonKey; // the season the episode panel lists

    bool operator==(const ResolvedEpisode&) const = default;
};

// The first episode to play: `episodeId` in `seasonKey`, else anywhere, else the first of `seasonKey`,
// else the fallback when there are no episodes, else the first of the playing order.
ResolvedEpisode resolveInitialEpisode(const SeriesEpisodesBySeason& seasons, const QString& seasonKey,
                                      const QString& episodeId);

// The episode after (step 1) or before (step -1) the first one with `episodeId` in the playing order;
// none at either end or when no episode has that id. No wrap-around.
std::optional<SeriesPlayerEpisode> neighbourEpisode(const SeriesEpisodesBySeason& seasons,
                                                    const QString& episodeId, int step);
