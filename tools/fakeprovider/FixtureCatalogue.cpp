/*
 * Answers every catalogue question from one JSON document that the constructor parses and fills
 * with the real origins before anything reads it. Lists go out as written, while title details are
 * built from a list entry, the metadata entry its tmdb id points to and seeded random values, then
 * overlaid with hand-written pieces. Ids are compared as trimmed text, so entries can carry them
 * in untidy forms. After construction the document stays constant; the set of episode ids is the
 * one thing filled in later, on first use.
 */
#include "FixtureCatalogue.h"

#include "MetadataShapes.h"
#include "NameGenerator.h"
#include "SeededRandom.h"
#include "XtreamShapes.h"

#include <QString>

namespace fakeprovider {

namespace {

constexpr std::int64_t kFirstEpisodeId = 600'000;

// Goes through QString because its trimmed() removes whitespace at both ends, which std::string
// has no call for.
std::string trimmed(std::string text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Reads an id or count whatever JSON type the fixture gives it. A fraction is cut towards zero, so
// 7.9 becomes 7, while text must be a whole number: " 42 " gives 42, but "7.9" fails to parse and
// gives 0.
std::int64_t integerOf(const Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return static_cast<std::int64_t>(value.get<double>());
    return QString::fromStdString(textOf(value)).trimmed().toLongLong();
}

// Objects merge member by member; anything else replaces, so a patch can turn "info" into [].
void patch(Json& target, const Json& changes)
{
    for (const auto& [key, value] : changes.items()) {
        // Recurses only when both sides are objects and the change has members. Patching {"a": 1,
        // "b": 2} with {"b": 3} keeps "a", whereas an empty {} falls to the else branch and wipes
        // the member, which is how a patch can empty an object.
        if (value.is_object() && !value.empty() && target.contains(key) && target[key].is_object())
            patch(target[key], value);
        else
            target[key] = value;
    }
}

// The category a lenient reader would put first, for details built from a list entry.
std::string firstCategory(const Json& item)
{
    // A blank category_id counts as missing, so the first element of category_ids gets its turn;
    // with neither, the result is an empty string.
    if (const std::string id = trimmed(textOf(item, "category_id")); !id.empty())
        return id;
    const auto ids = item.find("category_ids");
    if (ids != item.end() && ids->is_array() && !ids->empty())
        return trimmed(textOf(ids->front()));
    return {};
}

// Any text not listed here, including the "text" that guidePlan passes by default, means seconds
// written as text.
GuideTimeStyle timeStyleOf(const std::string& text)
{
    if (text == "number")
        return GuideTimeStyle::NumberSeconds;
    if (text == "datetime")
        return GuideTimeStyle::DateTimeOnly;
    if (text == "milliseconds")
        return GuideTimeStyle::Milliseconds;
    return GuideTimeStyle::TextSeconds;
}

// Turns the flag names of a metadata entry into one bit mask. Unknown names are skipped without an
// error, so a misspelt flag in the fixture simply has no effect.
unsigned flagsOf(const Json& title)
{
    unsigned flags = 0;
    for (const Json& flag : title.value("flags", Json::array())) {
        const std::string name = textOf(flag);
        if (name == "two_directors")
            flags |= TwoDirectors;
        else if (name == "no_runtime")
            flags |= NoRuntime;
        else if (name == "arabic_logo")
            flags |= ArabicLogo;
        else if (name == "no_images")
            flags |= NoImages;
        else if (name == "no_poster")
            flags |= NoPoster;
    }
    return flags;
}

// Fills in what a list entry lacks. The generator is seeded with the provider's own id, so
// repeated requests for a title give the same plot and length. A null metadataTitle means no
// metadata entry matched; then the plot and the drawn 85 to 130 minutes are all the details there
// are.
ProviderDetails detailsFor(const Json& metadataTitle, MetadataKind kind, std::int64_t key)
{
    ProviderDetails details;
    SeededRandom random = seeded(FixtureCatalogue::kSeed, SeedStream::Movie, static_cast<std::uint64_t>(key));
    details.plot = names::plot(random);
    details.durationSeconds = random.between(85, 130) * 60;
    if (metadataTitle.is_null())
        return details;
    const std::int64_t id = metadataTitle.value("id", 0);
    for (const int person : metadata::castOf(FixtureCatalogue::kSeed, FixtureCatalogue::kPeople, kind, id)) {
        // The length is tested before a name is added, so names stay whole and the text may end
        // past 60 characters: at 59 one more name still goes in, and at 60 none does.
        if (details.cast.size() < 60)
            details.cast +=
                (details.cast.empty() ? "" : ", ") + metadata::personName(FixtureCatalogue::kSeed, person);
    }
    // Taking front() relies on directorsOf giving at least one person for the title.
    details.director = metadata::personName(
        FixtureCatalogue::kSeed,
        metadata::directorsOf(FixtureCatalogue::kSeed, FixtureCatalogue::kPeople, kind, id, 0).front());
    for (const Json& genre : metadataTitle.value("genres", Json::array()))
        details.genre += (details.genre.empty() ? "" : ", ") + metadata::genreName(kind, genre.get<int>());
    // The fixture holds just a year, so the day is fixed: 1999 becomes "1999-06-01", and an entry
    // without a year "2000-06-01".
    details.releaseDate = std::to_string(metadataTitle.value("year", 2000)) + "-06-01";
    // A known runtime replaces the drawn one, so that provider and metadata agree: 97 minutes
    // gives 5820 seconds. Zero or a missing runtime leaves the drawn length.
    if (const int runtime = metadataTitle.value("runtime", 0); runtime > 0)
        details.durationSeconds = runtime * 60;
    return details;
}

} // namespace

FixtureCatalogue::FixtureCatalogue(ArtworkOrigins artwork, std::string xtreamHost)
    : m_artwork(std::move(artwork))
    , m_xtreamHost(std::move(xtreamHost))
    , m_document(Json::parse(sourceText()))
{
    // Must run before any lookup or list, since both hand out the document's strings unchanged. It
    // uses the members because the constructor's parameters have already been moved from.
    replaceInStrings(
        m_document,
        {{"{provider}", m_artwork.provider}, {"{metadata}", m_artwork.metadata}, {"{xtream}", m_xtreamHost}});
}

// Holds each origin that the constructor writes into the document, so catalogues whose lists
// differ by an address get different keys. The seed is a constant and needs no place here.
std::string FixtureCatalogue::cacheKey() const
{
    return "fixture|" + m_artwork.provider + '|' + m_artwork.metadata + '|' + m_xtreamHost;
}

void FixtureCatalogue::writeList(XtreamList list, std::string& out) const
{
    // Indexed by the enumerator's value, so the order must follow XtreamList exactly; a reordered
    // enum would serve one list under another's name.
    static constexpr const char* kKeys[] = {"live_categories", "live_streams",      "vod_categories",
                                            "vod_streams",     "series_categories", "series"};
    out = m_document.at(kKeys[static_cast<int>(list)]).dump();
}

// Gives the first entry whose trimmed id equals the given text, so a later duplicate is
// unreachable here. The given id itself is not trimmed. The pointer leads into m_document and
// lives as long as the catalogue.
const Json* FixtureCatalogue::findItem(const char* list, const char* idKey, std::string_view id) const
{
    // Without this, an empty request would match the first entry whose id is blank.
    if (id.empty())
        return nullptr;
    for (const Json& item : m_document.at(list)) {
        if (trimmed(textOf(item, idKey)) == id)
            return &item;
    }
    return nullptr;
}

const Json& FixtureCatalogue::metadataList(MetadataKind kind) const
{
    return m_document.at("metadata").at(kind == MetadataKind::Movie ? "movie" : "tv");
}

std::optional<Json> FixtureCatalogue::vodInfo(std::string_view vodId) const
{
    const Json* item = findItem("vod_streams", "stream_id", vodId);
    if (!item)
        return std::nullopt;
    MovieRecord movie;
    movie.streamId = integerOf(item->value("stream_id", Json()));
    movie.name = textOf(*item, "name");
    movie.icon = textOf(*item, "stream_icon");
    movie.rating = textOf(*item, "rating");
    movie.added = textOf(*item, "added");
    movie.categoryId = firstCategory(*item);
    movie.container = textOf(*item, "container_extension");
    movie.tmdbId = integerOf(item->value("tmdb", Json()));
    Json metadataTitle;
    // When no metadata entry has this id the title stays null, which detailsFor and the backdrop
    // test below both take as "not known".
    if (const auto index = metadataIndex(MetadataKind::Movie, movie.tmdbId))
        metadataTitle = metadataList(MetadataKind::Movie).at(static_cast<std::size_t>(*index));
    ProviderDetails details = detailsFor(metadataTitle, MetadataKind::Movie, movie.streamId);
    if (!metadataTitle.is_null())
        details.backdrop =
            m_artwork.metadata + "/w1280" + metadata::backdropPath(MetadataKind::Movie, movie.tmdbId);
    Json info = vodInfoShape(movie, details);
    // Applied last, so a patch can override or break anything built above. The member must exist
    // even if it is empty, because at() throws on a missing key.
    const Json& patches = m_document.at("vod_info_patches");
    if (const auto it = patches.find(std::string(vodId)); it != patches.end())
        patch(info, *it);
    return info;
}

std::optional<Json> FixtureCatalogue::seriesInfo(std::string_view seriesId) const
{
    // A written answer is returned whole, not merged as for movies, and is looked up before the
    // series list, so it works even for an id that the list does not contain.
    const Json& answers = m_document.at("series_info_answers");
    if (const auto it = answers.find(std::string(seriesId)); it != answers.end())
        return *it;
    const Json* item = findItem("series", "series_id", seriesId);
    if (!item)
        return std::nullopt;
    SeriesRecord series;
    series.seriesId = integerOf(item->value("series_id", Json()));
    series.name = textOf(*item, "name");
    series.cover = textOf(*item, "cover");
    series.rating = textOf(*item, "rating");
    series.lastModified = textOf(*item, "last_modified");
    series.categoryId = firstCategory(*item);
    series.tmdbId = integerOf(item->value("tmdb", Json()));
    Json metadataTitle;
    if (const auto index = metadataIndex(MetadataKind::Tv, series.tmdbId))
        metadataTitle = metadataList(MetadataKind::Tv).at(static_cast<std::size_t>(*index));
    // Each series gets a block of episode ids chosen by the last three digits of its id: series 7
    // starts at 600'000 + 7 * kEpisodeIdsPerSeries. Series 7 and 1007 would share a block, so
    // planned series must differ in those digits.
    const std::int64_t firstEpisode = kFirstEpisodeId + series.seriesId % 1000 * kEpisodeIdsPerSeries;
    return seriesInfoShape(
        series, detailsFor(metadataTitle, MetadataKind::Tv, series.seriesId),
        planSeasons(kSeed, series.seriesId, firstEpisode, series.name, m_artwork.metadata));
}

// Tells an unknown channel (no plan) from a known channel without a guide (a plan with no titles),
// so callers can answer the two differently.
std::optional<GuidePlan> FixtureCatalogue::guidePlan(std::string_view streamId) const
{
    const Json* channel = findItem("live_streams", "stream_id", streamId);
    if (!channel)
        return std::nullopt;
    GuidePlan plan;
    plan.streamId = std::string(streamId);
    plan.epgChannelId = textOf(*channel, "epg_channel_id");
    plan.archive = integerOf(channel->value("tv_archive", Json())) > 0;
    plan.archiveDays = static_cast<int>(integerOf(channel->value("tv_archive_duration", Json())));
    const Json& guides = m_document.at("guides");
    const auto it = guides.find(std::string(streamId));
    if (it == guides.end())
        return plan; // a channel without guide data: empty listings
    for (const Json& title : it->value("titles", Json::array()))
        plan.titles.push_back(textOf(title));
    plan.slotMinutes = it->value("slot_minutes", 60);
    // Anything but "plain" is treated as base64, a missing setting included.
    plan.titleEncoding = it->value("titles_encoding", "base64") == "plain" ? GuideTitleEncoding::Plain
                                                                           : GuideTitleEncoding::Base64;
    plan.timeStyle = timeStyleOf(it->value("times", "text"));
    return plan;
}

// Asks seriesInfo about each listed series, so ids from written answers and from planned seasons
// are both found. An answer whose series is not in the list adds nothing.
std::set<std::string> FixtureCatalogue::collectEpisodeIds() const
{
    std::set<std::string> ids;
    for (const Json& series : m_document.at("series")) {
        const auto info = seriesInfo(trimmed(textOf(series, "series_id")));
        // Written answers may have odd shapes, which are passed over. contains() has to come
        // first, because info is const and [] on a const object requires the key to exist.
        if (!info || !info->contains("episodes") || !(*info)["episodes"].is_object())
            continue;
        for (const auto& [season, episodes] : (*info)["episodes"].items()) {
            if (!episodes.is_array())
                continue;
            for (const Json& episode : episodes) {
                if (const std::string id = trimmed(textOf(episode, "id")); !id.empty())
                    ids.insert(id);
            }
        }
    }
    return ids;
}

bool FixtureCatalogue::hasStream(StreamKind kind, std::string_view id) const
{
    switch (kind) {
    case StreamKind::Live:
        return findItem("live_streams", "stream_id", id) != nullptr;
    case StreamKind::Movie:
        return findItem("vod_streams", "stream_id", id) != nullptr;
    case StreamKind::Episode:
        // Building the details of all series is costly, so it waits for the first episode request.
        // call_once lets concurrent requests share that one pass, and if it throws, the next
        // request tries again.
        std::call_once(m_episodesOnce, [this] { m_episodeIds = collectEpisodeIds(); });
        return m_episodeIds.count(std::string(id)) > 0;
    }
    return false;
}

int FixtureCatalogue::metadataCount(MetadataKind kind) const
{
    return static_cast<int>(metadataList(kind).size());
}

MetadataFacts FixtureCatalogue::metadataFacts(MetadataKind kind, int index) const
{
    const Json& title = metadataList(kind).at(static_cast<std::size_t>(index));
    MetadataFacts facts;
    // The id is the one member required here; at() throws without it, while the others have
    // defaults.
    facts.id = title.at("id").get<std::int64_t>();
    facts.year = title.value("year", 0);
    facts.genreIds = title.value("genres", std::vector<int>{});
    facts.popularity = title.value("popularity", 1.0);
    return facts;
}

MetadataTitle FixtureCatalogue::metadataTitle(MetadataKind kind, int index) const
{
    const Json& source = metadataList(kind).at(static_cast<std::size_t>(index));
    MetadataTitle title;
    title.kind = kind;
    title.facts = metadataFacts(kind, index);
    title.title = source.at("title").get<std::string>();
    // Needs title.title set on the line before, as an entry without an original title repeats its
    // title.
    title.originalTitle = source.value("original_title", title.title);
    title.originalLanguage = source.value("original_language", "en");
    title.arabicTitle = source.value("arabic_title", "");
    title.voteAverage = source.value("vote", 6.0);
    title.runtimeMinutes = source.value("runtime", 0);
    title.episodes = source.value("seasons", std::vector<int>{});
    // Derived from the episode counts so the two cannot disagree: "seasons": [10, 8] means two
    // seasons, and an entry without that member has none.
    title.seasons = static_cast<int>(title.episodes.size());
    title.flags = flagsOf(source);
    return title;
}

std::optional<int> FixtureCatalogue::metadataIndex(MetadataKind kind, std::int64_t id) const
{
    const Json& list = metadataList(kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry without an id compares as 0, so such an entry would be found for id 0.
        if (list[i].value("id", std::int64_t{0}) == id)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<int> FixtureCatalogue::trendingIndexes(MetadataKind kind) const
{
    std::vector<int> indexes;
    const Json& list = metadataList(kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].value("trending", false))
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

} // namespace fakeprovider
