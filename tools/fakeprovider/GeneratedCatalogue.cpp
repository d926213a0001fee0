/*
 * Computes each record on demand from the catalogue seed and the record's index, so even a large
 * catalogue keeps no records in memory. Ids are a fixed base plus the index, which lets lookups
 * turn an id back into an index by arithmetic and then redo the same draws the list made. That is
 * why lists, details, guides and metadata agree with each other whatever order they are asked in.
 * Within one generator the order of draws matters: adding or moving a draw changes the values
 * drawn after it.
 */
#include "GeneratedCatalogue.h"

#include "GuideBuilder.h"
#include "MetadataShapes.h"
#include "SeededRandom.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace fakeprovider {

namespace {

constexpr qint64 kFirstAdded = 1'500'000'000; // 2017-07-14
// Eight years in seconds, 252'288'000, which fits an int as below() is given it. Dates therefore
// stay under 1'752'288'000.
constexpr int kAddedSpread = 8 * 365 * 86'400;
// Live category ids count from 1, so the three ranges stay apart while there are fewer than 1'000
// live categories and at most 1'000 movie categories.
constexpr int kFirstMovieCategory = 1'000;
constexpr int kFirstSeriesCategory = 2'000;

// Draws tenths as a whole number and divides, so 73 becomes "7.3"; the text keeps one decimal even
// for 80, "8.0".
std::string ratingText(SeededRandom& random)
{
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", random.between(18, 92) / 10.0);
    return text;
}

// Appends a JSON array to out, keeping what is already there. The callback must append exactly one
// JSON value for its index; commas and brackets are added here, and a count of 0 gives "[]".
template<class Write> void writeArray(std::string& out, int count, Write&& write)
{
    // About 400 bytes an entry is only an estimate to avoid repeated growth; longer entries still
    // fit, as the string grows as needed.
    out.reserve(out.size() + static_cast<std::size_t>(count) * 400);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        write(i);
    }
    out += ']';
}

// Gives one or two genres and no duplicates. A second draw equal to the first is dropped rather
// than repeated, so somewhat fewer than 60% of titles have two.
std::vector<int> pickGenres(SeededRandom& random, MetadataKind kind)
{
    const std::vector<int>& all = metadata::genreIds(kind);
    std::vector<int> genres{random.pick(all)};
    if (random.percent(60)) {
        const int second = random.pick(all);
        if (second != genres.front())
            genres.push_back(second);
    }
    return genres;
}

std::string joinedGenres(MetadataKind kind, const std::vector<int>& ids)
{
    std::string text;
    for (const int id : ids)
        text += (text.empty() ? "" : ", ") + metadata::genreName(kind, id);
    return text;
}

} // namespace

GeneratedCatalogue::GeneratedCatalogue(CatalogueSize size, std::uint64_t seed, ArtworkOrigins artwork)
    : m_size(size)
    , m_seed(seed)
    , m_artwork(std::move(artwork))
    , m_counts(countsFor(size))
{
}

// Names all that the records depend on: size, seed and both artwork origins. A new constructor
// input that changes the lists would have to be added here too.
std::string GeneratedCatalogue::cacheKey() const
{
    return "generated|" + catalogueSizeName(m_size).toStdString() + '|' + std::to_string(m_seed) + '|' +
           m_artwork.provider + '|' + m_artwork.metadata;
}

// The common source for a title's provider record, its details and its metadata. Callers repeat
// this draw instead of storing it, and get the same title each time for one kind and index.
GeneratedCatalogue::TitleDraw GeneratedCatalogue::drawTitle(MetadataKind kind, int index) const
{
    const SeedStream stream = kind == MetadataKind::Movie ? SeedStream::Movie : SeedStream::Series;
    SeededRandom random = seeded(m_seed, stream, static_cast<std::uint64_t>(index));
    TitleDraw draw;
    draw.title = names::title(random);
    draw.year = random.between(1965, 2024);
    draw.genreIds = pickGenres(random, kind);
    draw.popularity = random.between(10, 50'000) / 10.0;
    draw.vote = random.between(35, 89) / 10.0;
    // One title in eleven, at indexes 5, 16, 27 and so on, has no link to the metadata: its
    // provider name is a placeholder such as "Untitled Recording 6", and its record gets tmdb id
    // 0.
    draw.matchable = index % 11 != 5;
    // The name is settled last because its branches use different numbers of draws; earlier, it
    // would shift the year, genres and votes.
    if (!draw.matchable)
        draw.providerName = "Untitled Recording " + std::to_string(index + 1);
    else if (kind == MetadataKind::Movie)
        draw.providerName = names::providerTitle(draw.title, draw.year, random);
    else
        draw.providerName =
            random.percent(70) ? draw.title.title : draw.title.title + " (" + std::to_string(draw.year) + ')';
    return draw;
}

ChannelRecord GeneratedCatalogue::channel(int index) const
{
    SeededRandom random = seeded(m_seed, SeedStream::LiveChannel, static_cast<std::uint64_t>(index));
    ChannelRecord channel;
    channel.num = index + 1;
    channel.streamId = index + 1;
    channel.name = names::channel(random);
    channel.icon = m_artwork.provider + "/ch" + std::to_string(channel.streamId) + ".png";
    // Splits channels by how they name their guide: 0 to 6 give an id such as "ch12.fake", 7 and 8
    // the bare stream number "12", and 9 leaves it empty.
    const int guideKind = random.below(10);
    if (guideKind < 7)
        channel.epgChannelId = "ch" + std::to_string(channel.streamId) + ".fake";
    else if (guideKind < 9)
        channel.epgChannelId = std::to_string(channel.streamId);
    // The same 1-based ids that writeList gives the live categories, so each channel lands in a
    // category that exists.
    channel.categoryId = std::to_string(1 + random.below(m_counts.liveCategories));
    channel.added = std::to_string(kFirstAdded + random.below(kAddedSpread));
    channel.archive = random.percent(25);
    // The extra draw happens just for channels with an archive, which is harmless here because
    // nothing is drawn after it.
    channel.archiveDays = channel.archive ? (random.percent(50) ? 3 : 7) : 0;
    return channel;
}

MovieRecord GeneratedCatalogue::movie(int index, int categoryShift) const
{
    const TitleDraw draw = drawTitle(MetadataKind::Movie, index);
    // The changed seed gives the record its own sequence. With m_seed alone it would replay the
    // very draws drawTitle made for this index, tying ratings and dates to the title.
    SeededRandom random = seeded(m_seed ^ 0xF11, SeedStream::Movie, static_cast<std::uint64_t>(index));
    MovieRecord movie;
    movie.num = index + 1;
    movie.streamId = kFirstMovieId + index;
    movie.name = draw.providerName;
    // Only the id is withheld from an unmatchable movie; its poster below still uses the metadata
    // id that belongs to the index.
    movie.tmdbId = draw.matchable ? kFirstMetadataId + index : 0;
    movie.icon = m_artwork.metadata + "/w600_and_h900_bestv2" +
                 metadata::posterPath(MetadataKind::Movie, kFirstMetadataId + index);
    movie.rating = random.percent(4) ? std::string() : ratingText(random);
    movie.added = std::to_string(kFirstAdded + random.below(kAddedSpread));
    // The shift is added after the draw, so a repeated row keeps all other values and moves one
    // category on, wrapping round: with 10 categories, 9 becomes 0.
    const int category = (random.below(m_counts.movieCategories) + categoryShift) % m_counts.movieCategories;
    movie.categoryId = std::to_string(kFirstMovieCategory + category);
    if (random.percent(20)) {
        // The offset runs from 1 to one less than the number of categories, so the second category
        // differs from the first: with 10 categories, category 8 and a draw of 3 give 12 % 10 = 2.
        // This needs at least two movie categories.
        const int second =
            (category + 1 + random.below(m_counts.movieCategories - 1)) % m_counts.movieCategories;
        movie.categoryIds = {movie.categoryId, std::to_string(kFirstMovieCategory + second)};
    }
    movie.container = random.percent(15) ? "mkv" : "mp4";
    return movie;
}

MovieRecord GeneratedCatalogue::movieRow(int row) const
{
    if (row < m_counts.movies)
        return movie(row, 0);
    // Rows past the distinct movies list some movies again under another category, as providers do.
    const int repeats = m_counts.movieRows - m_counts.movies;
    // Spreads the repeats over the whole range: with 1'000 movies and 100 repeats the stride is
    // 10, so row 1'000 repeats movie 0, row 1'001 movie 10 and row 1'099 movie 990. The inner max
    // avoids a division by zero, the outer one a stride of 0.
    const int stride = std::max(1, m_counts.movies / std::max(repeats, 1));
    MovieRecord again = movie((row - m_counts.movies) * stride % m_counts.movies, 1);
    // Only the row number is new. The stream id stays that of the first listing, so details and
    // playback of both rows lead to the same movie.
    again.num = row + 1;
    // The repeat is listed under its shifted category alone, without a second one.
    again.categoryIds.clear();
    return again;
}

SeriesRecord GeneratedCatalogue::series(int index) const
{
    const TitleDraw draw = drawTitle(MetadataKind::Tv, index);
    SeededRandom random = seeded(m_seed ^ 0x5E1, SeedStream::Series, static_cast<std::uint64_t>(index));
    SeriesRecord series;
    series.num = index + 1;
    series.seriesId = index + 1;
    series.name = draw.providerName;
    series.tmdbId = draw.matchable ? kFirstMetadataId + index : 0;
    series.cover = m_artwork.metadata + "/w600_and_h900_bestv2" +
                   metadata::posterPath(MetadataKind::Tv, kFirstMetadataId + index);
    // A missing rating is "0" for series but an empty string for movies, so readers meet both
    // forms.
    series.rating = random.percent(5) ? std::string("0") : ratingText(random);
    series.lastModified = std::to_string(kFirstAdded + random.below(kAddedSpread));
    const int category = random.below(m_counts.seriesCategories);
    series.categoryId = std::to_string(kFirstSeriesCategory + category);
    if (random.percent(15)) {
        const int second = (category + 1) % m_counts.seriesCategories;
        series.categoryIds = {series.categoryId, std::to_string(kFirstSeriesCategory + second)};
    }
    return series;
}

ProviderDetails GeneratedCatalogue::details(MetadataKind kind, int index, const TitleDraw& draw) const
{
    // A third sequence, apart from those of the title and the record. The draw passed in must
    // belong to the same kind and index, as its year, genres and language go into the result.
    SeededRandom random =
        seeded(m_seed ^ 0xDE7, kind == MetadataKind::Movie ? SeedStream::Movie : SeedStream::Series,
               static_cast<std::uint64_t>(index));
    const std::int64_t metadataId = kFirstMetadataId + index;
    ProviderDetails details;
    details.plot = names::plot(random);
    for (const int person : metadata::castOf(m_seed, personCount(), kind, metadataId)) {
        if (details.cast.size() < 60)
            details.cast += (details.cast.empty() ? "" : ", ") + metadata::personName(m_seed, person);
    }
    details.director = metadata::personName(
        m_seed, metadata::directorsOf(m_seed, personCount(), kind, metadataId, 0).front());
    details.genre = joinedGenres(kind, draw.genreIds);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", draw.year, random.between(1, 12),
                  random.between(1, 28));
    details.releaseDate = date;
    details.backdrop = m_artwork.metadata + "/w1280" + metadata::backdropPath(kind, metadataId);
    details.country = draw.title.language == "ar" ? "Egypt" : "United States";
    // In seconds, from 4'800 to 9'000 for a movie. It is drawn independently of the runtime in
    // metadataTitle, so the provider and the metadata can report different lengths.
    details.durationSeconds =
        kind == MetadataKind::Movie ? random.between(80, 150) * 60 : random.between(22, 58) * 60;
    return details;
}

void GeneratedCatalogue::writeList(XtreamList list, std::string& out) const
{
    switch (list) {
    case XtreamList::LiveCategories:
        return writeArray(out, m_counts.liveCategories,
                          [&](int i) { writeCategory(out, std::to_string(i + 1), names::liveCategory(i)); });
    case XtreamList::LiveStreams:
        return writeArray(out, m_counts.liveChannels, [&](int i) { writeChannel(out, channel(i)); });
    case XtreamList::VodCategories:
        return writeArray(out, m_counts.movieCategories, [&](int i) {
            writeCategory(out, std::to_string(kFirstMovieCategory + i), names::movieCategory(i));
        });
    case XtreamList::VodStreams:
        // Counts rows, not distinct movies, so the repeats made by movieRow are included.
        return writeArray(out, m_counts.movieRows, [&](int row) { writeMovie(out, movieRow(row)); });
    case XtreamList::SeriesCategories:
        return writeArray(out, m_counts.seriesCategories, [&](int i) {
            writeCategory(out, std::to_string(kFirstSeriesCategory + i), names::seriesCategory(i));
        });
    case XtreamList::Series:
        // Series rows carry details such as the plot already in the list, so the title is drawn
        // once inside series() and again for the details.
        return writeArray(out, m_counts.series, [&](int i) {
            writeSeries(out, series(i), details(MetadataKind::Tv, i, drawTitle(MetadataKind::Tv, i)));
        });
    }
}

std::optional<int> GeneratedCatalogue::indexOfId(std::string_view text, std::int64_t first, int count) const
{
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be a number in the half-open range: with first 1 and count 50, "50"
    // gives index 49, while "51", "12x", " 12", an empty text and a number too large for 64 bits
    // give nothing.
    if (error != std::errc() || end != text.data() + text.size() || id < first || id >= first + count)
        return std::nullopt;
    return static_cast<int>(id - first);
}

std::optional<Json> GeneratedCatalogue::vodInfo(std::string_view vodId) const
{
    const auto index = indexOfId(vodId, kFirstMovieId, m_counts.movies);
    if (!index)
        return std::nullopt;
    // Shift 0 reports the movie's first category, even when the request came from a repeated row.
    return vodInfoShape(movie(*index, 0),
                        details(MetadataKind::Movie, *index, drawTitle(MetadataKind::Movie, *index)));
}

std::optional<Json> GeneratedCatalogue::seriesInfo(std::string_view seriesId) const
{
    const auto index = indexOfId(seriesId, 1, m_counts.series);
    if (!index)
        return std::nullopt;
    const SeriesRecord record = series(*index);
    // Episode blocks follow the index, counted from 0, while the season plan is seeded with the
    // series id, counted from 1. hasStream reverses both steps and must change along with this.
    const std::vector<SeasonRecord> seasons = planSeasons(
        m_seed, record.seriesId, kFirstEpisodeId + static_cast<std::int64_t>(*index) * kEpisodeIdsPerSeries,
        record.name, m_artwork.metadata);
    return seriesInfoShape(record, details(MetadataKind::Tv, *index, drawTitle(MetadataKind::Tv, *index)),
                           seasons);
}

std::optional<GuidePlan> GeneratedCatalogue::guidePlan(std::string_view streamId) const
{
    const auto index = indexOfId(streamId, 1, m_counts.liveChannels);
    if (!index)
        return std::nullopt;
    const ChannelRecord record = channel(*index);
    // The guide has its own stream, so its titles do not depend on how many draws channel() makes.
    SeededRandom random = seeded(m_seed, SeedStream::Guide, static_cast<std::uint64_t>(*index));
    GuidePlan plan;
    plan.streamId = std::to_string(record.streamId);
    plan.epgChannelId = record.epgChannelId;
    for (int i = 0; i < 6; ++i)
        plan.titles.push_back(names::programme(random));
    plan.slotMinutes = random.pick(std::vector<int>{30, 60, 90});
    plan.archive = record.archive;
    plan.archiveDays = record.archiveDays;
    return plan;
}

bool GeneratedCatalogue::hasStream(StreamKind kind, std::string_view id) const
{
    switch (kind) {
    case StreamKind::Live:
        return indexOfId(id, 1, m_counts.liveChannels).has_value();
    case StreamKind::Movie:
        return indexOfId(id, kFirstMovieId, m_counts.movies).has_value();
    case StreamKind::Episode: {
        // Undoes the numbering of seriesInfo without building any details. An offset of 2 *
        // kEpisodeIdsPerSeries + 5 is series index 2, position 5 in its block; blocks are not
        // full, so the position is then checked against that series' planned episodes.
        const auto offset = indexOfId(id, kFirstEpisodeId, m_counts.series * kEpisodeIdsPerSeries);
        if (!offset)
            return false;
        const int index = *offset / kEpisodeIdsPerSeries;
        return isPlannedEpisode(seasonEpisodeCounts(m_seed, index + 1), *offset % kEpisodeIdsPerSeries);
    }
    }
    return false;
}

int GeneratedCatalogue::metadataCount(MetadataKind kind) const
{
    // Metadata has more titles than the provider lists, numbered directly after the carried ones,
    // so some searches find titles the subscription lacks.
    return (kind == MetadataKind::Movie ? m_counts.movies : m_counts.series) + kExtraMetadataTitles;
}

MetadataFacts GeneratedCatalogue::metadataFacts(MetadataKind kind, int index) const
{
    const TitleDraw draw = drawTitle(kind, index);
    return {kFirstMetadataId + index, draw.year, draw.genreIds, draw.popularity};
}

MetadataTitle GeneratedCatalogue::metadataTitle(MetadataKind kind, int index) const
{
    const TitleDraw draw = drawTitle(kind, index);
    MetadataTitle title;
    title.kind = kind;
    // Repeats the draw behind metadataFacts, so both give the same year, genres and popularity for
    // an index.
    title.facts = {kFirstMetadataId + index, draw.year, draw.genreIds, draw.popularity};
    title.title = draw.title.title;
    title.originalTitle = draw.title.title;
    title.originalLanguage = draw.title.language;
    title.voteAverage = draw.vote;
    SeededRandom random = seeded(m_seed ^ 0x3E7A, SeedStream::Metadata, static_cast<std::uint64_t>(index));
    title.runtimeMinutes = kind == MetadataKind::Movie ? random.between(80, 150) : random.between(22, 58);
    if (kind == MetadataKind::Tv) {
        const bool carried = index < m_counts.series;
        // Seeding with the series id, index + 1, gives the same season counts as the provider's
        // episodes. Titles beyond the carried series have nothing to agree with and get two
        // seasons of eight.
        title.episodes = carried ? seasonEpisodeCounts(m_seed, index + 1) : std::vector<int>{8, 8};
        title.seasons = static_cast<int>(title.episodes.size());
    }
    if (random.percent(10))
        title.flags |= ArabicLogo;
    return title;
}

std::optional<int> GeneratedCatalogue::metadataIndex(MetadataKind kind, std::int64_t id) const
{
    // Ids are contiguous, so a range check is enough. Titles whose provider row has tmdb id 0 are
    // still found here by their own id.
    if (id < kFirstMetadataId || id >= kFirstMetadataId + metadataCount(kind))
        return std::nullopt;
    return static_cast<int>(id - kFirstMetadataId);
}

std::vector<int> GeneratedCatalogue::trendingIndexes(MetadataKind kind) const
{
    const int carried = kind == MetadataKind::Movie ? m_counts.movies : m_counts.series;
    SeededRandom random = seeded(m_seed, SeedStream::Trending, kind == MetadataKind::Movie ? 1 : 2);
    std::vector<int> indexes;
    // Mostly titles the subscription carries, and a few it does not, as a real week's list would be.
    while (indexes.size() < 20) {
        // Positions 5, 11 and 17 take titles the provider lacks, so 3 of the 20 are extras and 17
        // are carried.
        const int index =
            indexes.size() % 6 == 5 ? carried + random.below(kExtraMetadataTitles) : random.below(carried);
        // A duplicate leaves the size unchanged, so the same position is drawn again. The loop can
        // end only if there are at least 17 carried titles and 3 extra ones.
        if (std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            indexes.push_back(index);
    }
    return indexes;
}

} // namespace fakeprovider
