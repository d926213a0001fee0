/*
 * Answers a movie and TV metadata web API, as JSON, from a seeded generated catalogue. api()
 * checks the key, splits the path and hands the request to one handler; a handler that finds
 * nothing returns an empty optional, which becomes a 404. Search, discover and the credits of a
 * person scan an index per kind, built at its first use, and ask the catalogue for full titles
 * only by position. Values missing from the catalogue are derived from ids, positions and the
 * seed, so separate answers about one title or person agree without any stored state.
 */
#include "MetadataService.h"

#include "MetadataShapes.h"
#include "NameGenerator.h"
#include "SeededRandom.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace fakeprovider {

namespace {

// Used both to cut the results and to count the pages, so the two stay in step.
constexpr int kPageSize = 20;
// Caps the page a client may ask for as well as the page count reported, so search and discover
// show at most 500 * 20 = 10,000 titles.
constexpr int kMaxPages = 500;
// The cast and crew of a person's combined credits are capped separately; a full cast list doesn't
// stop the crew list from growing.
constexpr std::size_t kMaxCastCredits = 1'000;
constexpr std::size_t kMaxCrewCredits = 200;
constexpr auto kArabicOverview = "قصة عائلة تواجه أسرار الماضي في مدينة لا تنام.";

// Lower case, accents and punctuation away, single spaces: how the fake compares titles with queries.
std::string searchForm(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark, which the loop
    // below then drops: "É" ends as "e". Without it the accented letter would stay one character
    // and never match its plain form.
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    out.reserve(decomposed.size());
    // Starts as true so that leading separators write no space, and keeps a run of them down to
    // one. "  Spider-Man!" becomes "spider man "; the final trim takes the last space away.
    bool space = true;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            out += c;
            space = false;
        } else if (!space) {
            out += QLatin1Char(' ');
            space = true;
        }
    }
    return out.trimmed().toStdString();
}

std::string searchForm(const std::string& text)
{
    return searchForm(QString::fromStdString(text));
}

// Matches by prefix, so "ar" and "ar-EG" both count. A missing parameter reads as empty text and
// gives the default titles and plots.
bool isArabic(const QUrlQuery& query)
{
    return query.queryItemValue(QStringLiteral("language")).startsWith(QStringLiteral("ar"));
}

// toInt gives 0 for missing or non-numeric text, which the clamp raises to 1; 900 comes down to
// 500. Callers can therefore subtract 1 without going negative.
int pageOf(const QUrlQuery& query)
{
    return std::clamp(query.queryItemValue(QStringLiteral("page")).toInt(), 1, kMaxPages);
}

// Full decoding turns a comma sent as %2C into a real one before the split. An absent parameter
// gives an empty list.
QStringList appended(const QUrlQuery& query)
{
    return query.queryItemValue(QStringLiteral("append_to_response"), QUrl::FullyDecoded)
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The code goes into the body and is the API's own number; the HTTP status is set separately by
// api().
Json error(int code, const char* message)
{
    return {{"success", false}, {"status_code", code}, {"status_message", message}};
}

// Seeded from the title's id alone, so list items, details and seasons show the same date for one
// title. Days stop at 28, which keeps the date valid in every month.
std::string releaseDate(const MetadataTitle& title)
{
    SeededRandom random(static_cast<std::uint64_t>(title.facts.id) * 31 + 7);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", title.facts.year, random.between(1, 12),
                  random.between(1, 28));
    return date;
}

// The remainder is taken before the cast to int, so a wide mixed value isn't cut first. A
// remainder of 0 gives 12 votes and 19,999 gives 20,011.
int voteCount(std::int64_t id)
{
    return static_cast<int>(mixBits(static_cast<std::uint64_t>(id)) % 20'000) + 12;
}

// A title without an Arabic name keeps its default one, so an Arabic request never gets an empty
// title for that reason.
std::string displayTitle(const MetadataTitle& title, bool arabic)
{
    return arabic && !title.arabicTitle.empty() ? title.arabicTitle : title.title;
}

// Arabic requests get one fixed text for every title. Otherwise a fresh generator is seeded with
// the catalogue seed and the id, so the plot in a list equals the one in the details.
std::string overview(const MetadataTitle& title, std::uint64_t seed, bool arabic)
{
    if (arabic)
        return kArabicOverview;
    SeededRandom random = seeded(seed, SeedStream::Metadata, static_cast<std::uint64_t>(title.facts.id));
    return names::plot(random);
}

// A default Json is null, so the key stays in the answer with a null value. Only NoPoster counts
// here and only NoImages in backdropOf.
Json posterOf(const MetadataTitle& title)
{
    return (title.flags & NoPoster) ? Json() : Json(metadata::posterPath(title.kind, title.facts.id));
}

Json backdropOf(const MetadataTitle& title)
{
    return (title.flags & NoImages) ? Json() : Json(metadata::backdropPath(title.kind, title.facts.id));
}

// One title as lists show it (search, discover, trending, a person's credits).
Json listItem(const MetadataTitle& title, std::uint64_t seed, bool arabic, bool mediaType)
{
    const bool movie = title.kind == MetadataKind::Movie;
    // The Json type keeps insertion order, so the order of these assignments is the order of the
    // fields in the answer.
    Json item = {{"adult", false}, {"backdrop_path", backdropOf(title)}, {"id", title.facts.id}};
    if (movie) {
        item["title"] = displayTitle(title, arabic);
        item["original_title"] = title.originalTitle;
    } else {
        item["name"] = displayTitle(title, arabic);
        item["original_name"] = title.originalTitle;
    }
    item["overview"] = overview(title, seed, arabic);
    item["poster_path"] = posterOf(title);
    // Wanted where movies and shows can share a list, as in trending and a person's credits.
    // Search and discover hold a single kind and pass false.
    if (mediaType)
        item["media_type"] = metadata::mediaWord(title.kind);
    item["original_language"] = title.originalLanguage;
    item["genre_ids"] = title.facts.genreIds;
    item["popularity"] = title.facts.popularity;
    item[movie ? "release_date" : "first_air_date"] = releaseDate(title);
    if (movie)
        item["video"] = false;
    else
        item["origin_country"] = Json::array({title.originalLanguage == "ar" ? "EG" : "US"});
    item["vote_average"] = title.voteAverage;
    item["vote_count"] = voteCount(title.facts.id);
    return item;
}

// Rounds up: 41 results give (41 + 19) / 20 = 3 pages. No results still report one page, and
// total_results is not capped even where total_pages is.
Json page(Json results, int page, std::size_t total)
{
    const auto pages =
        static_cast<int>(std::min<std::size_t>(kMaxPages, (total + kPageSize - 1) / kPageSize));
    return {{"page", page},
            {"results", std::move(results)},
            {"total_pages", std::max(pages, 1)},
            {"total_results", total}};
}

// The asked page of titles found with their ranks, highest rank first and ties in the order found.
Json rankedPage(const Catalogue& catalogue, MetadataKind kind, std::vector<std::pair<double, int>> found,
                const QUrlQuery& query)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const int pageNumber = pageOf(query);
    Json results = Json::array();
    const bool arabic = isArabic(query);
    // Page 3 starts at position 40. A page past the end leaves the results empty while the totals
    // stay true. Full titles are built only for the items shown, since the matches carry just a
    // rank and a position.
    for (std::size_t i = static_cast<std::size_t>(pageNumber - 1) * kPageSize;
         i < found.size() && results.size() < kPageSize; ++i)
        results.push_back(
            listItem(catalogue.metadataTitle(kind, found[i].second), catalogue.seed(), arabic, false));
    return page(std::move(results), pageNumber, found.size());
}

// Takes a position in the person pool, not an id, and derives the traits from it. Position 10
// gives gender 1 as it is even, popularity 11, and a null profile path because 10 % 7 is 3.
Json personSummary(std::uint64_t seed, int person, bool acting)
{
    const std::int64_t id = metadata::personId(person);
    return {{"adult", false},
            {"gender", person % 2 == 0 ? 1 : 2},
            {"id", id},
            {"known_for_department", acting ? "Acting" : "Directing"},
            {"name", metadata::personName(seed, person)},
            {"original_name", metadata::personName(seed, person)},
            {"popularity", 1.0 + person % 40},
            {"profile_path", person % 7 == 3 ? Json() : Json(metadata::profilePath(id))}};
}

Json credits(const MetadataTitle& title, std::uint64_t seed, int pool)
{
    Json cast = Json::array();
    int order = 0;
    for (const int person : metadata::castOf(seed, pool, title.kind, title.facts.id)) {
        Json member = personSummary(seed, person, true);
        member["cast_id"] = order + 1;
        member["character"] = "Character " + std::to_string(order + 1);
        member["credit_id"] = "c" + std::to_string(title.facts.id) + '_' + std::to_string(order);
        // Increased last, because the fields above use the old value: the first member gets
        // cast_id 1, "Character 1" and order 0. person() numbers characters from the same cast
        // list, so both answers name the same role.
        member["order"] = order++;
        cast.push_back(std::move(member));
    }
    Json crew = Json::array();
    const std::vector<int> directors =
        metadata::directorsOf(seed, pool, title.kind, title.facts.id, title.flags);
    for (const int person : directors) {
        Json member = personSummary(seed, person, false);
        member["credit_id"] = "d" + std::to_string(title.facts.id) + '_' + std::to_string(person);
        member["department"] = "Directing";
        member["job"] = "Director";
        crew.push_back(std::move(member));
    }
    // The writer is the pool neighbour of the first director, wrapping from the last person to
    // position 0. This needs at least one director and a pool that isn't empty. person() looks up
    // directors only, so this writing credit doesn't appear in the writer's own credits.
    Json writer = personSummary(seed, (directors.front() + 1) % pool, false);
    // Replaces the "Directing" that personSummary set for someone who isn't acting.
    writer["known_for_department"] = "Writing";
    writer["credit_id"] = "w" + std::to_string(title.facts.id);
    writer["department"] = "Writing";
    writer["job"] = "Screenplay";
    crew.push_back(std::move(writer));
    return {{"cast", std::move(cast)}, {"crew", std::move(crew)}};
}

// An empty language is written as null, which images() later matches against the word "null". The
// cast makes the ratio a real division: 1280 by 720 gives about 1.78 instead of 1.
Json imageEntry(const std::string& path, int width, int height, const std::string& language)
{
    return {{"aspect_ratio", static_cast<double>(width) / height},
            {"height", height},
            {"iso_639_1", language.empty() ? Json() : Json(language)},
            {"file_path", path},
            {"vote_average", 5.3},
            {"vote_count", 4},
            {"width", width}};
}

Json images(const MetadataTitle& title, const QUrlQuery& query)
{
    Json backdrops = Json::array();
    Json logos = Json::array();
    Json posters = Json::array();
    if (!(title.flags & NoImages)) {
        // Only the last of the four backdrops has a language; the first three carry null.
        for (int n = 0; n < 4; ++n)
            backdrops.push_back(imageEntry(metadata::backdropPath(title.kind, title.facts.id, n), 1280, 720,
                                           n == 3 ? "en" : ""));
        // French comes first, so a client that takes the first logo without looking at its
        // language shows the French one. The empty entry is a logo without a language.
        std::vector<std::string> logoLanguages = {"fr", "", "en"};
        if (title.flags & ArabicLogo)
            logoLanguages.push_back("ar");
        for (const std::string& language : logoLanguages)
            logos.push_back(
                imageEntry(metadata::logoPath(title.kind, title.facts.id, language), 600, 200, language));
        // Nested in the NoImages test, so posters are listed only when neither flag is set.
        if (!(title.flags & NoPoster)) {
            posters.push_back(imageEntry(metadata::posterPath(title.kind, title.facts.id), 500, 750, "en"));
            // The large offset on the id gives a second poster path that differs from the first,
            // this time without a language.
            posters.push_back(
                imageEntry(metadata::posterPath(title.kind, title.facts.id + 900'000'000), 500, 750, ""));
        }
    }
    // include_image_language keeps the listed languages; "null" stands for images without one.
    const QString languages =
        query.queryItemValue(QStringLiteral("include_image_language"), QUrl::FullyDecoded);
    // Without the parameter all images stay. With "en,null" the logos "fr", none and "en" shrink
    // to the last two, and all four backdrops remain.
    if (!languages.isEmpty()) {
        const QStringList wanted = languages.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (Json* list : {&backdrops, &logos, &posters}) {
            Json kept = Json::array();
            // Entries may be moved out while looping because the whole list is replaced by the
            // kept ones right after.
            for (Json& image : *list) {
                const QString language = image["iso_639_1"].is_null()
                                             ? QStringLiteral("null")
                                             : QString::fromStdString(image["iso_639_1"].get<std::string>());
                if (wanted.contains(language))
                    kept.push_back(std::move(image));
            }
            *list = std::move(kept);
        }
    }
    return {{"backdrops", std::move(backdrops)},
            {"id", title.facts.id},
            {"logos", std::move(logos)},
            {"posters", std::move(posters)}};
}

Json genreObjects(const MetadataTitle& title)
{
    Json genres = Json::array();
    for (const int id : title.facts.genreIds)
        genres.push_back({{"id", id}, {"name", metadata::genreName(title.kind, id)}});
    return genres;
}

Json countries(const MetadataTitle& title)
{
    // The braces are list, object and pairs, from outside in. With one level fewer the JSON
    // library would build an array of two-element arrays instead of an array holding one object.
    if (title.originalLanguage == "ar")
        return Json::array({{{"iso_3166_1", "EG"}, {"name", "Egypt"}}});
    if (title.originalLanguage == "fr")
        return Json::array(
            {{{"iso_3166_1", "FR"}, {"name", "France"}}, {{"iso_3166_1", "BE"}, {"name", "Belgium"}}});
    return Json::array({{{"iso_3166_1", "US"}, {"name", "United States of America"}}});
}

int episodeCount(const MetadataTitle& title)
{
    int total = 0;
    for (const int count : title.episodes)
        total += count;
    return total;
}

} // namespace

// The three vectors run in parallel: entry i of each describes the title at catalogue position i,
// and that position is what gets passed back to metadataTitle. Anything added here must be filled
// for every title in the same loop.
struct MetadataService::Index {
    std::vector<std::string> names; // search forms of title, original title and Arabic title, one line each
    std::vector<MetadataFacts> facts;
    std::vector<unsigned> flags;
};

// The key comes from a function that is called at each request, so a changed key counts from the
// next request on.
MetadataService::MetadataService(const Catalogue& catalogue, std::function<QString()> apiKey)
    : m_catalogue(catalogue)
    , m_apiKey(std::move(apiKey))
{
}

// Defined here because Index is complete only in this source file, and destroying the owned
// indexes needs the complete type.
MetadataService::~MetadataService() = default;

// Builds the index of one kind on the first call and keeps it, so the first search, discover or
// combined credits request pays for a walk through the whole catalogue. Titles that changed
// afterwards would not show up.
const MetadataService::Index& MetadataService::index(MetadataKind kind)
{
    auto& slot = m_indexes[kind == MetadataKind::Movie ? 0 : 1];
    if (!slot) {
        slot = std::make_unique<Index>();
        const int count = m_catalogue.metadataCount(kind);
        slot->names.reserve(static_cast<std::size_t>(count));
        slot->facts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const MetadataTitle title = m_catalogue.metadataTitle(kind, i);
            // searchForm turns a line break into a space, so the breaks added here are the only
            // ones and search() can rely on them to tell whole names apart. A missing Arabic title
            // leaves its line empty.
            slot->names.push_back(searchForm(title.title) + '\n' + searchForm(title.originalTitle) + '\n' +
                                  searchForm(title.arabicTitle));
            slot->facts.push_back(title.facts);
            slot->flags.push_back(title.flags);
        }
    }
    return *slot;
}

HttpResponse MetadataService::api(const HttpRequest& request)
{
    const QUrlQuery query = request.query();
    // The empty check matters when no key is configured: a request without api_key would otherwise
    // compare empty with empty and pass.
    if (query.queryItemValue(QStringLiteral("api_key")) != m_apiKey() || m_apiKey().isEmpty())
        return HttpResponse::json(toBody(error(7, "Invalid API key: You must be granted a valid key.")), 401);
    // "/3/movie/5" gives "movie" and "5". A trailing slash adds an empty part, so the counts
    // tested below no longer fit and the answer is a 404.
    const QList<QByteArray> parts = request.path.mid(3).split('/'); // after "/3/"
    const auto kindOf = [](const QByteArray& word) -> std::optional<MetadataKind> {
        if (word == "movie")
            return MetadataKind::Movie;
        if (word == "tv")
            return MetadataKind::Tv;
        return std::nullopt;
    };
    // Text that isn't a number reads as 0 and still reaches the handler: "movie/popular" asks
    // details() for id 0, and a season "abc" becomes 0, which season() refuses.
    const auto number = [](const QByteArray& text) { return text.toLongLong(); };
    // Stays empty both when no route fits and when a handler doesn't know the id, so the two cases
    // share the 404 below.
    std::optional<Json> answer;
    if (parts.size() == 2 && parts[0] == "search" && kindOf(parts[1]))
        answer = search(*kindOf(parts[1]), query);
    else if (parts.size() == 2 && kindOf(parts[0]))
        answer = details(*kindOf(parts[0]), number(parts[1]), query);
    else if (parts.size() == 4 && parts[0] == "tv" && parts[2] == "season")
        answer = season(number(parts[1]), static_cast<int>(number(parts[3])), query);
    else if (parts.size() == 2 && parts[0] == "person")
        answer = person(number(parts[1]), query);
    else if (parts.size() == 2 && parts[0] == "discover" && kindOf(parts[1]))
        answer = discover(*kindOf(parts[1]), query);
    else if (parts.size() == 3 && parts[0] == "trending" && (parts[2] == "week" || parts[2] == "day"))
        answer = trending(parts[1], query);
    if (!answer)
        return HttpResponse::json(toBody(error(34, "The resource you requested could not be found.")), 404);
    return HttpResponse::json(toBody(*answer));
}

Json MetadataService::search(MetadataKind kind, const QUrlQuery& query)
{
    const std::string wanted = searchForm(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded));
    if (wanted.empty())
        return page(Json::array(), pageOf(query), 0);
    const QString yearKey =
        kind == MetadataKind::Movie ? QStringLiteral("year") : QStringLiteral("first_air_date_year");
    // A missing or unreadable year becomes 0, which switches the filter off.
    const int year = query.queryItemValue(yearKey).toInt();
    std::vector<std::string> words;
    for (const QString& word : QString::fromStdString(wanted).split(QLatin1Char(' ')))
        words.push_back(word.toStdString());

    const Index& titles = index(kind);
    // Exact names first, then by popularity, as the service ranks them.
    std::vector<std::pair<double, int>> found;
    for (std::size_t i = 0; i < titles.names.size(); ++i) {
        if (year > 0 && titles.facts[i].year != year)
            continue;
        const std::string& names = titles.names[i];
        // Words match as parts of the text, in any order and across the three names, so "man bat"
        // finds "batman".
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return names.find(word) != std::string::npos;
        });
        if (!all)
            continue;
        // The added line breaks make this a comparison with a whole line: "heat" matches a title
        // called "Heat" but not "Heatwave".
        const bool exact = ('\n' + names + '\n').find('\n' + wanted + '\n') != std::string::npos;
        // The bonus lifts exact names above the others as long as popularity stays below it, and
        // popularity still orders the exact ones among themselves.
        found.emplace_back((exact ? 1e9 : 0) + titles.facts[i].popularity, static_cast<int>(i));
    }
    return rankedPage(m_catalogue, kind, std::move(found), query);
}

std::optional<Json> MetadataService::details(MetadataKind kind, std::int64_t id, const QUrlQuery& query)
{
    // The API id and the catalogue position are different numbers; the title can only be read by
    // position.
    const auto position = m_catalogue.metadataIndex(kind, id);
    if (!position)
        return std::nullopt;
    const MetadataTitle title = m_catalogue.metadataTitle(kind, *position);
    const bool arabic = isArabic(query);
    const bool movie = kind == MetadataKind::Movie;
    Json answer = {{"adult", false}, {"backdrop_path", backdropOf(title)}};
    if (movie) {
        answer["belongs_to_collection"] = nullptr;
        // Made up from the id, so it repeats on every request: id 1000 gives 1000 % 90 = 10 and a
        // budget of 11,000,000. The revenue below works alike with 70 and gives 63,000,000.
        answer["budget"] = 1'000'000 * (1 + id % 90);
    } else {
        answer["created_by"] = Json::array();
        // A show without a runtime gets an empty array here, while season() writes null for each
        // of its episodes.
        answer["episode_run_time"] = (title.flags & NoRuntime)
                                         ? Json::array()
                                         : Json::array({title.runtimeMinutes, title.runtimeMinutes + 3});
        answer["first_air_date"] = releaseDate(title);
    }
    answer["genres"] = genreObjects(title);
    answer["homepage"] = "";
    answer["id"] = id;
    if (movie)
        answer["imdb_id"] = "tt" + std::to_string(9'000'000 + id);
    else {
        // Uses the same year as the status below; change both together, or a show could be in
        // production and "Ended" at once.
        answer["in_production"] = title.facts.year >= 2022;
        answer["last_air_date"] = releaseDate(title);
        answer["name"] = displayTitle(title, arabic);
        answer["number_of_episodes"] = episodeCount(title);
        answer["number_of_seasons"] = title.seasons;
        answer["origin_country"] = Json::array({title.originalLanguage == "ar" ? "EG" : "US"});
    }
    answer["original_language"] = title.originalLanguage;
    answer[movie ? "original_title" : "original_name"] = title.originalTitle;
    answer["overview"] = overview(title, m_catalogue.seed(), arabic);
    answer["popularity"] = title.facts.popularity;
    answer["poster_path"] = posterOf(title);
    answer["production_companies"] = Json::array(
        {{{"id", 1}, {"logo_path", nullptr}, {"name", "Corvane Pictures"}, {"origin_country", "US"}}});
    answer["production_countries"] = countries(title);
    if (movie) {
        answer["release_date"] = releaseDate(title);
        answer["revenue"] = 3'000'000 * (1 + id % 70);
        answer["runtime"] = title.runtimeMinutes;
    } else {
        Json seasons = Json::array();
        // Seasons count from 1 and the episode list from 0, and the list must hold an entry for
        // each season. Season 2 of show 1234 gets id 123402; season() builds the same id and
        // poster path, so both answers agree.
        for (int n = 1; n <= title.seasons; ++n)
            seasons.push_back({{"air_date", releaseDate(title)},
                               {"episode_count", title.episodes[static_cast<std::size_t>(n - 1)]},
                               {"id", id * 100 + n},
                               {"name", "Season " + std::to_string(n)},
                               {"overview", ""},
                               {"poster_path", metadata::posterPath(kind, id * 100 + n)},
                               {"season_number", n},
                               {"vote_average", title.voteAverage}});
        answer["seasons"] = std::move(seasons);
    }
    answer["spoken_languages"] =
        Json::array({{{"english_name", "English"}, {"iso_639_1", "en"}, {"name", "English"}}});
    answer["status"] = movie ? "Released" : (title.facts.year >= 2022 ? "Returning Series" : "Ended");
    answer["tagline"] = "";
    if (movie) {
        answer["title"] = displayTitle(title, arabic);
        answer["video"] = false;
    } else
        answer["type"] = "Scripted";
    answer["vote_average"] = title.voteAverage;
    answer["vote_count"] = voteCount(id);
    // Credits and images are built only when asked for. images() gets the same query because it
    // reads its language filter from there.
    const QStringList extra = appended(query);
    if (extra.contains(QStringLiteral("credits")))
        answer["credits"] = credits(title, m_catalogue.seed(), m_catalogue.personCount());
    if (extra.contains(QStringLiteral("images")))
        answer["images"] = images(title, query);
    return answer;
}

std::optional<Json> MetadataService::season(std::int64_t tvId, int number, const QUrlQuery& query)
{
    const auto position = m_catalogue.metadataIndex(MetadataKind::Tv, tvId);
    if (!position)
        return std::nullopt;
    const MetadataTitle title = m_catalogue.metadataTitle(MetadataKind::Tv, *position);
    // Also keeps number - 1 inside the episode list that is read below.
    if (number < 1 || number > title.seasons)
        return std::nullopt;
    const bool arabic = isArabic(query);
    // The show and season numbers are part of the seed, so each season has its own run of texts
    // and a repeated request gets the same ones.
    SeededRandom random =
        seeded(m_catalogue.seed(), SeedStream::Episode, static_cast<std::uint64_t>(tvId * 100 + number));
    Json episodes = Json::array();
    // All episodes draw from one generator, first the name and then the plot, since a braced list
    // is evaluated from left to right. An extra draw would change every text after it. Arabic
    // answers draw nothing.
    for (int e = 1; e <= title.episodes[static_cast<std::size_t>(number - 1)]; ++e) {
        // Episode 13 of season 2 of show 7 gets id 70213, which leaves two digits for the episode.
        // Episodes 4, 9, 14 and so on have no still.
        episodes.push_back({{"air_date", releaseDate(title)},
                            {"episode_number", e},
                            {"episode_type", e == 1 ? "premiere" : "standard"},
                            {"id", tvId * 10'000 + number * 100 + e},
                            {"name", arabic ? "الحلقة " + std::to_string(e) : names::title(random).title},
                            {"overview", arabic ? std::string(kArabicOverview) : names::plot(random)},
                            {"production_code", ""},
                            {"runtime", (title.flags & NoRuntime) ? Json() : Json(title.runtimeMinutes)},
                            {"season_number", number},
                            {"show_id", tvId},
                            {"still_path", e % 5 == 4 ? Json() : Json(metadata::stillPath(tvId, number, e))},
                            {"vote_average", title.voteAverage},
                            {"vote_count", 3 + e},
                            {"crew", Json::array()},
                            {"guest_stars", Json::array()}});
    }
    return Json{{"_id", "s" + std::to_string(tvId) + '_' + std::to_string(number)},
                {"air_date", releaseDate(title)},
                {"episodes", std::move(episodes)},
                {"name", "Season " + std::to_string(number)},
                {"overview", ""},
                {"id", tvId * 100 + number},
                {"poster_path", metadata::posterPath(MetadataKind::Tv, tvId * 100 + number)},
                {"season_number", number},
                {"vote_average", title.voteAverage}};
}

std::optional<Json> MetadataService::person(std::int64_t id, const QUrlQuery& query)
{
    // Tested before the range check, as this person is made up separately and doesn't depend on
    // the pool.
    if (id == kProlificPersonId)
        return prolificPerson(query);
    const std::int64_t person = id - metadata::kFirstPersonId;
    // Compared in 64 bits, before the cast to int below could cut a huge id down to a valid
    // position.
    if (person < 0 || person >= m_catalogue.personCount())
        return std::nullopt;
    const int which = static_cast<int>(person);
    const std::uint64_t seed = m_catalogue.seed();
    Json answer = personSummary(seed, which, true);
    answer["also_known_as"] = Json::array();
    answer["biography"] = metadata::personName(seed, which) + " works in film and television.";
    // The month runs from 1 to 9, so the fixed "0" always makes two digits: position 10 gives
    // "1960-02-15".
    answer["birthday"] = std::to_string(1950 + which % 50) + "-0" + std::to_string(1 + which % 9) + "-15";
    answer["deathday"] = which % 37 == 5 ? Json("2020-01-01") : Json();
    answer["homepage"] = nullptr;
    answer["imdb_id"] = "nm" + std::to_string(1'000'000 + id);
    answer["place_of_birth"] = which % 3 == 0 ? "Cairo, Egypt" : "Lyon, France";
    // Returns before the scan below, which works out the cast and directors of every title of both
    // kinds.
    if (!appended(query).contains(QStringLiteral("combined_credits")))
        return answer;

    const bool arabic = isArabic(query);
    Json cast = Json::array();
    Json crew = Json::array();
    for (const MetadataKind kind : {MetadataKind::Movie, MetadataKind::Tv}) {
        const Index& titles = index(kind);
        for (std::size_t i = 0; i < titles.facts.size(); ++i) {
            const std::int64_t titleId = titles.facts[i].id;
            // Nothing stores who plays where, so the cast is worked out again for each title, by
            // the same function that credits() uses. That keeps a title's cast and a person's
            // credits consistent.
            const std::vector<int> people = metadata::castOf(seed, m_catalogue.personCount(), kind, titleId);
            const auto role = std::find(people.begin(), people.end(), which);
            const std::vector<int> directors =
                metadata::directorsOf(seed, m_catalogue.personCount(), kind, titleId, titles.flags[i]);
            const bool directed = std::find(directors.begin(), directors.end(), which) != directors.end();
            // Skips building the item when neither list would take it. It can't end the loop,
            // because one list may be full while the other has room. Movies are scanned first, so
            // they also fill the caps first.
            if ((role == people.end() || cast.size() >= kMaxCastCredits) &&
                (!directed || crew.size() >= kMaxCrewCredits))
                continue;
            const Json item =
                listItem(m_catalogue.metadataTitle(kind, static_cast<int>(i)), seed, arabic, true);
            if (role != people.end() && cast.size() < kMaxCastCredits) {
                Json credit = item;
                credit["character"] = "Character " + std::to_string(role - people.begin() + 1);
                credit["credit_id"] = "c" + std::to_string(titleId) + '_' + std::to_string(which);
                credit[kind == MetadataKind::Movie ? "order" : "episode_count"] = role - people.begin();
                cast.push_back(std::move(credit));
            }
            // Not an else: someone who both acts in a title and directs it gets a credit in each
            // list.
            if (directed && crew.size() < kMaxCrewCredits) {
                Json credit = item;
                credit["credit_id"] = "d" + std::to_string(titleId) + '_' + std::to_string(which);
                credit["department"] = "Directing";
                credit["job"] = "Director";
                crew.push_back(std::move(credit));
            }
        }
    }
    answer["combined_credits"] = {{"cast", std::move(cast)}, {"crew", std::move(crew)}};
    return answer;
}

Json MetadataService::discover(MetadataKind kind, const QUrlQuery& query)
{
    // "28|12" asks for any of the genres, "28,12" for all of them.
    const QString genresText = query.queryItemValue(QStringLiteral("with_genres"), QUrl::FullyDecoded);
    // One bar anywhere decides for the whole list, so "28|12,16" asks for any of the three.
    const bool any = genresText.contains(QLatin1Char('|'));
    std::vector<int> genres;
    for (const QString& part :
         genresText.split(QRegularExpression(QStringLiteral("[|,]")), Qt::SkipEmptyParts))
        genres.push_back(part.trimmed().toInt());
    const Index& titles = index(kind);
    std::vector<std::pair<double, int>> found;
    for (std::size_t i = 0; i < titles.facts.size(); ++i) {
        const std::vector<int>& has = titles.facts[i].genreIds;
        const auto carries = [&](int genre) { return std::find(has.begin(), has.end(), genre) != has.end(); };
        // The empty test comes first because any_of over no genres is false: a filter of just "|"
        // would otherwise drop every title instead of keeping them all.
        const bool keep = genres.empty() || (any ? std::any_of(genres.begin(), genres.end(), carries)
                                                 : std::all_of(genres.begin(), genres.end(), carries));
        if (keep)
            found.emplace_back(titles.facts[i].popularity, static_cast<int>(i));
    }
    Json answer = rankedPage(m_catalogue, kind, std::move(found), query);
    // Changes only the page count reported by discover; the results and total_results stay as
    // counted, and search and trending are not affected.
    switch (m_totalPages) {
    case TotalPages::Counted:
        break;
    case TotalPages::Absent:
        answer.erase("total_pages");
        break;
    case TotalPages::One:
        answer["total_pages"] = 1;
        break;
    // More than pageOf lets through: requests for pages 501 to 1000 are all answered with page
    // 500.
    case TotalPages::Thousand:
        answer["total_pages"] = 1000;
        break;
    }
    return answer;
}

Json MetadataService::prolificPerson(const QUrlQuery& query)
{
    const std::uint64_t seed = m_catalogue.seed();
    // Starts from the person at position 0 and overwrites some fields; original_name, popularity
    // and the profile path stay those of that person.
    Json answer = personSummary(seed, 0, true);
    answer["id"] = kProlificPersonId;
    answer["name"] = "Prolific Player";
    answer["biography"] = "Appears in everything.";
    answer["birthday"] = "1960-02-02";
    answer["deathday"] = nullptr;
    answer["place_of_birth"] = "Cairo, Egypt";
    if (!appended(query).contains(QStringLiteral("combined_credits")))
        return answer;
    const bool arabic = isArabic(query);
    Json cast = Json::array();
    for (int n = 0; n < kProlificCredits; ++n) {
        const MetadataKind kind = n % 2 ? MetadataKind::Tv : MetadataKind::Movie;
        const int count = m_catalogue.metadataCount(kind);
        // Even n takes movies and odd n shows, at position n wrapped by the count: with 100
        // movies, n = 102 takes movie 2 again. Both kinds must hold at least one title, or the
        // remainder divides by zero.
        Json credit = listItem(m_catalogue.metadataTitle(kind, n % count), seed, arabic, true);
        credit["character"] = "Role " + std::to_string(n + 1);
        credit["credit_id"] = "p" + std::to_string(n);
        if (n % 10 == 9)
            credit["media_type"] = "person"; // neither movie nor tv: the client leaves it out
        cast.push_back(std::move(credit));
    }
    answer["combined_credits"] = {{"cast", std::move(cast)}, {"crew", Json::array()}};
    return answer;
}

// Takes the raw path word because "all" is no kind. Any other word leaves the kinds empty and
// gives an empty page, not a 404. The page parameter isn't read.
Json MetadataService::trending(const QByteArray& media, const QUrlQuery& query)
{
    std::vector<MetadataKind> kinds;
    if (media == "movie" || media == "all")
        kinds.push_back(MetadataKind::Movie);
    if (media == "tv" || media == "all")
        kinds.push_back(MetadataKind::Tv);
    const bool arabic = isArabic(query);
    Json results = Json::array();
    // With "all", movies go in first and shows get what they leave of the twenty places.
    for (const MetadataKind kind : kinds) {
        for (const int position : m_catalogue.trendingIndexes(kind)) {
            if (results.size() < kPageSize)
                results.push_back(
                    listItem(m_catalogue.metadataTitle(kind, position), m_catalogue.seed(), arabic, true));
        }
    }
    // Real weekly lists now and then carry items a client must drop: one without an id, one untitled.
    if (!results.empty()) {
        // Both copies are taken from the first item before anything is inserted.
        Json noId = results.front();
        noId.erase("id");
        Json blank = results.front();
        // The first item may be a movie or a show, so the key to blank is looked up. The new id
        // keeps the entry from being a mere repeat of the first.
        blank[blank.contains("title") ? "title" : "name"] = "   ";
        blank["id"] = 999'999'001;
        results.insert(results.begin() + 1, std::move(noId));
        // The items A, B, C end as A, no id, B, blank, C. With a single item the list is only two
        // long by now, so the minimum puts the blank one at the end.
        results.insert(results.begin() +
                           std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(results.size())),
                       std::move(blank));
    }
    // Read before the move, since the order in which call arguments are evaluated isn't fixed and
    // the list could already be empty. The two extra items count too, so a full page holds 22.
    const std::size_t total = results.size();
    return page(std::move(results), 1, total);
}

} // namespace fakeprovider
