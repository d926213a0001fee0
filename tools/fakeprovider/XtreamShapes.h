#pragma once

#include "JsonText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fakeprovider {

// Plain records of catalogue items, written out in the shapes Xtream panels answer with.

struct ChannelRecord {
    int num = 0;
    std::int64_t streamId = 0;
    std::string name;
    std::string icon;
    std::string epgChannelId;
    std::string categoryId;
    std::string added;
    bool archive = false;
    int archiveDays = 0;
    std::string directSource;
};

struct MovieRecord {
    int num = 0;
    std::int64_t streamId = 0;
    std::string name;
    std::string icon;
    std::string rating;
    std::string added;
    std::string categoryId;
    std::vector<std::string> categoryIds;
    std::string container = "mp4";
    std::int64_t tmdbId = 0;
};

struct SeriesRecord {
    int num = 0;
    std::int64_t seriesId = 0;
    std::string name;
    std::string cover;
    std::string rating;
    std::string lastModified;
    std::string categoryId;
    std::vector<std::string> categoryIds;
    std::int64_t tmdbId = 0;
};

// The provider's own description of a title (get_vod_info / get_series_info "info").
struct ProviderDetails {
    std::string plot;
    std::string cast;
    std::string director;
    std::string genre;
    std::string releaseDate;
    std::string backdrop;
    std::string country;
    int durationSeconds = 0;
};

struct EpisodeRecord {
    std::int64_t id = 0;
    int season = 0;
    int number = 0;
    std::string title;
    std::string container = "mp4";
    int durationSeconds = 0;
    std::string plot;
    std::string image;
    std::string airDate;
};

struct SeasonRecord {
    int number = 0;
    std::string name;
    std::string airDate;
    std::string cover;
    std::vector<EpisodeRecord> episodes;
};

// List items are written straight into the answer text; details are documents.
void writeCategory(std::string& out, const std::string& id, const std::string& name);
void writeChannel(std::string& out, const ChannelRecord& channel);
void writeMovie(std::string& out, const MovieRecord& movie);
void writeSeries(std::string& out, const SeriesRecord& series, const ProviderDetails& details);
Json vodInfoShape(const MovieRecord& movie, const ProviderDetails& details);
Json seriesInfoShape(const SeriesRecord& series, const ProviderDetails& details,
                     const std::vector<SeasonRecord>& seasons);

// Episode ids of a series are `firstEpisodeId` + (season - 1) * kEpisodeIdsPerSeason + episode number.
constexpr int kEpisodeIdsPerSeason = 20;
constexpr int kEpisodeIdsPerSeries = 100;

// Episodes per season of a series, from its seed: 1 to 4 seasons of 4 to 10 episodes.
std::vector<int> seasonEpisodeCounts(std::uint64_t seed, std::int64_t seriesKey);
std::vector<SeasonRecord> planSeasons(std::uint64_t seed, std::int64_t seriesKey, std::int64_t firstEpisodeId,
                                      const std::string& seriesName, const std::string& artworkBase);
// Whether an episode id names an episode of a series planned with `seasonEpisodeCounts`.
bool isPlannedEpisode(const std::vector<int>& counts, std::int64_t offsetInSeries);

std::string durationText(int seconds); // "01:30:00"

} // namespace fakeprovider
