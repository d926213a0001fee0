/*
 * Puts a series' seasons into playing order and finds episodes in it. The order is worked out
 * again on each call from the caller's seasons, and nothing is cached. resolveInitialEpisode picks
 * where playback starts, and neighbourEpisode steps through the flat list that allEpisodes builds,
 * so a step can cross from one season into the next.
 */
#include "SeriesEpisodeOrder.h"

#include <algorithm>
#include <vector>

namespace {

// " 2 " gives 2; "Specials", an empty key or a number too large for 64 bits gives 0.
qint64 seasonValue(const QString& key)
{
    bool whole = false;
    const qint64 value = key.trimmed().toLongLong(&whole);
    return whole ? value : 0;
}

// The pointers lead into `seasons`, so they are valid just as long as the caller's container stays
// unchanged.
std::vector<const std::pair<QString, QList<SeriesPlayerEpisode>>*>
orderedSeasons(const SeriesEpisodesBySeason& seasons)
{
    std::vector<const std::pair<QString, QList<SeriesPlayerEpisode>>*> ordered;
    for (const auto& season : seasons)
        ordered.push_back(&season);
    // A plain sort could swap seasons of equal value, such as "Specials" and "0".
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return seasonValue(a->first) < seasonValue(b->first);
    });
    return ordered;
}

} // namespace

QStringList orderedSeasonKeys(const SeriesEpisodesBySeason& seasons)
{
    QStringList keys;
    for (const auto* season : orderedSeasons(seasons))
        keys.append(season->first);
    return keys;
}

QList<SeriesPlayerEpisode> allEpisodes(const SeriesEpisodesBySeason& seasons)
{
    QList<SeriesPlayerEpisode> episodes;
    for (const auto* season : orderedSeasons(seasons))
        episodes.append(season->second);
    return episodes;
}

QList<SeriesPlayerEpisode> seasonEpisodes(const SeriesEpisodesBySeason& seasons, const QString& seasonKey)
{
    for (const auto& season : seasons) {
        if (season.first == seasonKey)
            return season.second;
    }
    return {};
}

SeriesPlayerEpisode fallbackEpisode()
{
    return SeriesPlayerEpisode{QString(), QStringLiteral("Episode"), QString(), QStringLiteral("mp4")};
}

ResolvedEpisode resolveInitialEpisode(const SeriesEpisodesBySeason& seasons, const QString& seasonKey,
                                      const QString& episodeId)
{
    const QList<SeriesPlayerEpisode> initialSeason = seasonEpisodes(seasons, seasonKey);
    for (const SeriesPlayerEpisode& episode : initialSeason) {
        if (episode.id == episodeId)
            return {episode, seasonKey};
    }
    // The asked season may be wrong or missing, so the id is looked for everywhere; the result
    // then carries the episode's own season key.
    const QList<SeriesPlayerEpisode> all = allEpisodes(seasons);
    for (const SeriesPlayerEpisode& episode : all) {
        if (episode.id == episodeId)
            return {episode, episode.seasonKey};
    }
    if (!initialSeason.isEmpty())
        return {initialSeason.first(), seasonKey};
    if (all.isEmpty())
        return {fallbackEpisode(), seasonKey};
    return {all.first(), all.first().seasonKey};
}

std::optional<SeriesPlayerEpisode> neighbourEpisode(const SeriesEpisodesBySeason& seasons,
                                                    const QString& episodeId, int step)
{
    const QList<SeriesPlayerEpisode> all = allEpisodes(seasons);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).id != episodeId)
            continue;
        // With 3 episodes, step 1 from index 2 gives 3 and step -1 from index 0 gives -1; both are
        // outside the list. The signed type is what lets -1 be seen.
        const qsizetype target = i + step;
        if (target < 0 || target >= all.size())
            return std::nullopt;
        return all.at(target);
    }
    return std::nullopt;
}
