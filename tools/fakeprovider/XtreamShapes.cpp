/*
 * Gives catalogue records the field names and value types of the player API and plans the seasons
 * of generated series. List entries are written through ObjectWriter into the caller's text, while
 * title details are built as Json trees; both share the helpers for category ids, ratings and
 * backdrops. For a series, planSeasons() expands the counts from seasonEpisodeCounts() into
 * records that seriesInfoShape() can turn into an answer. isPlannedEpisode() tests an id against
 * those same counts without building any episode, so the id arithmetic in the two must stay in
 * step.
 */
#include "XtreamShapes.h"

#include "NameGenerator.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cstdio>

namespace fakeprovider {

namespace {

// Panels send category ids as numbers inside the list even though "category_id" is a text.
std::string idListText(const std::vector<std::string>& ids)
{
    std::string text = "[";
    for (const std::string& id : ids) {
        // A length of 1 means just the opening bracket is there, so no comma is due yet.
        if (text.size() > 1)
            text += ',';
        // At most 18 digits count as a number, which fits a signed 64-bit integer; longer or
        // non-digit ids stay quoted. The ids "5" and "a" give [5,"a"], and no ids give [].
        const bool numeric = !id.empty() && id.size() < 19 &&
                             std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric)
            text += id;
        else
            appendQuoted(text, id);
    }
    return text + ']';
}

Json idList(const std::vector<std::string>& ids)
{
    // Parsing the text form keeps the number-or-text rule in one place for the lists and the
    // details.
    return Json::parse(idListText(ids));
}

double fiveBased(const std::string& rating)
{
    // Halves a rating out of ten: "7.4" gives 3.7. std::stod throws on an empty or non-numeric
    // text, which then counts as 0 instead of failing the whole answer.
    try {
        return std::stod(rating) / 2.0;
    } catch (...) {
        return 0;
    }
}

Json backdropList(const ProviderDetails& details)
{
    // The field is a list even for a single picture; without one it is empty, not a list holding
    // an empty text.
    return details.backdrop.empty() ? Json::array() : Json::array({details.backdrop});
}

constexpr qint64 kFirstAirDate = 1'262'304'000; // 2010-01-01

} // namespace

std::string durationText(int seconds)
{
    // The largest int gives "596523:14:07", 12 characters, so the buffer is wide enough.
    char text[16];
    // Hours are not wrapped at 24, while minutes and seconds are: 7384 gives "02:03:04".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void writeCategory(std::string& out, const std::string& id, const std::string& name)
{
    ObjectWriter(out).text("category_id", id).text("category_name", name).number("parent_id", 0);
}

void writeChannel(std::string& out, const ChannelRecord& channel)
{
    // The writer is kept in a variable because one field in the middle depends on a condition; the
    // fields still go out in a fixed order.
    ObjectWriter item(out);
    item.number("num", channel.num)
        .text("name", channel.name)
        .text("stream_type", "live")
        .number("stream_id", channel.streamId)
        .text("stream_icon", channel.icon);
    // A channel without a guide id sends null, which a client can tell apart from an empty text.
    if (channel.epgChannelId.empty())
        item.null("epg_channel_id");
    else
        item.text("epg_channel_id", channel.epgChannelId);
    item.text("added", channel.added)
        .number("is_adult", 0)
        .text("category_id", channel.categoryId)
        .raw("category_ids", idListText({channel.categoryId}))
        .text("custom_sid", "")
        .number("tv_archive", channel.archive ? 1 : 0)
        .text("direct_source", channel.directSource)
        .number("tv_archive_duration", channel.archiveDays);
}

void writeMovie(std::string& out, const MovieRecord& movie)
{
    // An id of 0 or less means no TMDB entry and is sent as an empty text. A movie without its own
    // list of categories falls back to its main one: category "12" gives "category_id" as the text
    // "12" and "category_ids" as [12].
    ObjectWriter(out)
        .number("num", movie.num)
        .text("name", movie.name)
        .text("stream_type", "movie")
        .number("stream_id", movie.streamId)
        .text("stream_icon", movie.icon)
        .text("rating", movie.rating)
        .real("rating_5based", fiveBased(movie.rating))
        .text("tmdb", movie.tmdbId > 0 ? std::to_string(movie.tmdbId) : std::string())
        .text("trailer", "")
        .text("added", movie.added)
        .number("is_adult", 0)
        .text("category_id", movie.categoryId)
        .raw("category_ids",
             idListText(movie.categoryIds.empty() ? std::vector{movie.categoryId} : movie.categoryIds))
        .text("container_extension", movie.container)
        .text("custom_sid", "")
        .text("direct_source", "");
}

void writeSeries(std::string& out, const SeriesRecord& series, const ProviderDetails& details)
{
    // The release date goes out under two spellings, both from the same value. The backdrops are
    // inserted as raw JSON because they are a list, and the run time is a text in whole minutes:
    // 2700 seconds become "45".
    ObjectWriter(out)
        .number("num", series.num)
        .text("name", series.name)
        .number("series_id", series.seriesId)
        .text("cover", series.cover)
        .text("plot", details.plot)
        .text("cast", details.cast)
        .text("director", details.director)
        .text("genre", details.genre)
        .text("releaseDate", details.releaseDate)
        .text("release_date", details.releaseDate)
        .text("last_modified", series.lastModified)
        .text("rating", series.rating)
        .real("rating_5based", fiveBased(series.rating))
        .raw("backdrop_path", backdropList(details).dump())
        .text("youtube_trailer", "")
        .text("tmdb", series.tmdbId > 0 ? std::to_string(series.tmdbId) : std::string())
        .text("episode_run_time", std::to_string(details.durationSeconds / 60))
        .text("category_id", series.categoryId)
        .raw("category_ids",
             idListText(series.categoryIds.empty() ? std::vector{series.categoryId} : series.categoryIds));
}

Json vodInfoShape(const MovieRecord& movie, const ProviderDetails& details)
{
    // Several values appear under two names, such as "cast" and "actors" or "plot" and
    // "description", so a client finds them under either. Here "episode_run_time" is a number,
    // unlike the text in the series answers.
    Json info = {{"kinopoisk_url", ""},
                 {"tmdb_id", movie.tmdbId > 0 ? std::to_string(movie.tmdbId) : std::string()},
                 {"name", movie.name},
                 {"o_name", movie.name},
                 {"cover_big", movie.icon},
                 {"movie_image", movie.icon},
                 {"releasedate", details.releaseDate},
                 {"episode_run_time", details.durationSeconds / 60},
                 {"youtube_trailer", ""},
                 {"director", details.director},
                 {"actors", details.cast},
                 {"cast", details.cast},
                 {"description", details.plot},
                 {"plot", details.plot},
                 {"age", ""},
                 {"mpaa_rating", ""},
                 {"rating_count_kinopoisk", 0},
                 {"country", details.country},
                 {"genre", details.genre},
                 {"backdrop_path", backdropList(details)},
                 {"duration_secs", details.durationSeconds},
                 {"duration", durationText(details.durationSeconds)},
                 {"video", Json::object()},
                 {"audio", Json::object()},
                 {"bitrate", 0},
                 {"rating", movie.rating}};
    // XtreamService may replace this object's "container_extension", so both the key and the name
    // "movie_data" must match what it looks for.
    Json data = {{"stream_id", movie.streamId},
                 {"name", movie.name},
                 {"added", movie.added},
                 {"category_id", movie.categoryId},
                 {"category_ids",
                  idList(movie.categoryIds.empty() ? std::vector{movie.categoryId} : movie.categoryIds)},
                 {"container_extension", movie.container},
                 {"custom_sid", ""},
                 {"direct_source", ""}};
    return {{"info", std::move(info)}, {"movie_data", std::move(data)}};
}

Json seriesInfoShape(const SeriesRecord& series, const ProviderDetails& details,
                     const std::vector<SeasonRecord>& seasons)
{
    Json seasonList = Json::array();
    Json episodes = Json::object();
    for (const SeasonRecord& season : seasons) {
        // Season ids are derived from the series: series 7, season 2 gets 702. This keeps them
        // distinct within a series as long as season numbers stay below 100.
        seasonList.push_back({{"air_date", season.airDate},
                              {"episode_count", season.episodes.size()},
                              {"id", series.seriesId * 100 + season.number},
                              {"name", season.name},
                              {"overview", ""},
                              {"season_number", season.number},
                              {"vote_average", 0},
                              {"cover", season.cover},
                              {"cover_big", season.cover}});
        Json list = Json::array();
        for (const EpisodeRecord& episode : season.episodes) {
            // The episode id is sent as a text but its number and season as numbers. Records hold
            // no date of their own for "added", so the series' last change stands in.
            list.push_back({{"id", std::to_string(episode.id)},
                            {"episode_num", episode.number},
                            {"title", episode.title},
                            {"container_extension", episode.container},
                            {"info",
                             {{"air_date", episode.airDate},
                              {"movie_image", episode.image},
                              {"plot", episode.plot},
                              {"duration_secs", episode.durationSeconds},
                              {"duration", durationText(episode.durationSeconds)},
                              {"rating", 0}}},
                            {"custom_sid", ""},
                            {"added", series.lastModified},
                            {"season", episode.season},
                            {"direct_source", ""}});
        }
        // Episodes are grouped under the season number as a text key, such as "1", beside the
        // separate list of seasons. A season without episodes still gets an empty list.
        episodes[std::to_string(season.number)] = std::move(list);
    }
    // Unlike the list entry from writeSeries(), this block carries the release date under one
    // spelling and has no "tmdb" field.
    Json info = {{"name", series.name},
                 {"cover", series.cover},
                 {"plot", details.plot},
                 {"cast", details.cast},
                 {"director", details.director},
                 {"genre", details.genre},
                 {"releaseDate", details.releaseDate},
                 {"last_modified", series.lastModified},
                 {"rating", series.rating},
                 {"rating_5based", fiveBased(series.rating)},
                 {"backdrop_path", backdropList(details)},
                 {"youtube_trailer", ""},
                 {"episode_run_time", std::to_string(details.durationSeconds / 60)},
                 {"category_id", series.categoryId},
                 {"category_ids",
                  idList(series.categoryIds.empty() ? std::vector{series.categoryId} : series.categoryIds)}};
    return {{"seasons", std::move(seasonList)}, {"info", std::move(info)}, {"episodes", std::move(episodes)}};
}

std::vector<int> seasonEpisodeCounts(std::uint64_t seed, std::int64_t seriesKey)
{
    // The generator depends on the seed and series key alone, so repeated calls agree. The first
    // draw sets the number of seasons, 1 to 4, and the next ones their episodes, 4 to 10 each;
    // another order of draws would change which episode ids exist.
    SeededRandom random = seeded(seed, SeedStream::Episode, static_cast<std::uint64_t>(seriesKey));
    std::vector<int> counts(static_cast<std::size_t>(random.between(1, 4)));
    for (int& count : counts)
        count = random.between(4, 10);
    return counts;
}

bool isPlannedEpisode(const std::vector<int>& counts, std::int64_t offsetInSeries)
{
    // The offset is the episode id minus the series' first id. Values outside the series' block
    // are refused before the casts below.
    if (offsetInSeries < 0 || offsetInSeries >= kEpisodeIdsPerSeries)
        return false;
    const auto season = static_cast<std::size_t>(offsetInSeries / kEpisodeIdsPerSeason);
    const auto number = static_cast<int>(offsetInSeries % kEpisodeIdsPerSeason);
    // With counts {5, 8}, an offset of kEpisodeIdsPerSeason + 8 is season index 1, episode 8, and
    // is planned; + 9 is not. Remainder 0 is refused because episodes count from 1. For this to
    // undo planSeasons(), kEpisodeIdsPerSeason must be larger than the highest episode number, 10.
    return season < counts.size() && number >= 1 && number <= counts[season];
}

std::vector<SeasonRecord> planSeasons(std::uint64_t seed, std::int64_t seriesKey, std::int64_t firstEpisodeId,
                                      const std::string& seriesName, const std::string& artworkBase)
{
    const std::vector<int> counts = seasonEpisodeCounts(seed, seriesKey);
    // The changed seed starts a different sequence. With the same one, these draws would repeat
    // the values that already set the counts, tying container and run time to the number of
    // seasons.
    SeededRandom random = seeded(seed ^ 0x5EA5, SeedStream::Episode, static_cast<std::uint64_t>(seriesKey));
    // Drawn once for the whole series: about 15 in 100 use mkv for all episodes but the very
    // first. The draws from here on depend on their order, so a new one placed between them
    // changes the data that follows.
    const bool mkv = random.percent(15);
    // A whole number of minutes, in seconds: from 1320 to 3480. It is what the details announce
    // and is not measured from the clip served.
    const int runtime = random.between(22, 58) * 60;
    // Adds 0 to 4379 days, so a series starts between 2010-01-01 and 2021-12-28.
    const qint64 firstAir = kFirstAirDate + random.below(12 * 365) * 86'400LL;
    std::vector<SeasonRecord> seasons;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        SeasonRecord season;
        season.number = static_cast<int>(s) + 1;
        season.name = "Season " + std::to_string(season.number);
        // Seasons start 365 days apart, not on the same calendar day: after 2010-01-01 come
        // 2011-01-01, 2012-01-01 and, past the leap day, 2012-12-31.
        const qint64 seasonAir = firstAir + static_cast<qint64>(s) * 365 * 86'400;
        season.airDate = isoDate(seasonAir);
        // Series key 7, season 2 gives a path ending in "/w500/p7_2.jpg".
        season.cover = artworkBase + "/w500/p" + std::to_string(seriesKey) + '_' +
                       std::to_string(season.number) + ".jpg";
        for (int e = 1; e <= counts[s]; ++e) {
            EpisodeRecord episode;
            // Each season has its own block of ids and episodes start at 1 inside it, so the first
            // episode of the series is firstEpisodeId + 1. isPlannedEpisode() relies on this
            // layout.
            episode.id = firstEpisodeId + static_cast<std::int64_t>(s) * kEpisodeIdsPerSeason + e;
            episode.season = season.number;
            episode.number = e;
            char code[16];
            // Gives codes such as "S01E02"; with at most 4 seasons of 10 episodes they are six
            // characters long.
            std::snprintf(code, sizeof code, "S%02dE%02d", season.number, e);
            episode.title = seriesName + " - " + code;
            // Each series opens with the long clip, so a watch progress can be kept; the 5-second
            // clips end inside the span where no progress is saved.
            episode.container = s == 0 && e == 1 ? "m4v" : (mkv ? "mkv" : "mp4");
            episode.durationSeconds = runtime;
            // Plots are drawn in episode order from the series' generator, after the shared values
            // above.
            episode.plot = names::plot(random);
            episode.image = artworkBase + "/w300/s" + std::to_string(episode.id) + ".jpg";
            // Episodes air weekly: the third comes 14 days after the season's start, and a tenth
            // after 63 days, well before the next season begins.
            episode.airDate = isoDate(seasonAir + (e - 1) * 7 * 86'400LL);
            season.episodes.push_back(std::move(episode));
        }
        seasons.push_back(std::move(season));
    }
    return seasons;
}

} // namespace fakeprovider
