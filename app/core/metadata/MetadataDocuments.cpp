/*
 * Cuts the service's large answers down to the few keys the application reads. Each kind of answer
 * has one function that takes the parsed answer and builds a new document, leaving the input
 * untouched. They share the same steps: mapElements picks the usable objects of a list up to a
 * limit, copied takes over the named keys, and reducedList does that for a whole list. The details
 * document also gets values worked out here: the directors, the gallery and a running time. Its
 * logo path comes from the caller, who finds it with preferredLogo.
 */
#include "MetadataDocuments.h"

#include "MetadataDetails.h"
#include "core/json/JsonText.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace MetadataDocuments {

namespace {

// The gallery takes at most 12 + 8 = 20 pictures, counted before repeats and unusable paths are
// dropped.
constexpr std::size_t kGalleryBackdrops = 12;
constexpr std::size_t kGalleryPosters = 8;
constexpr std::size_t kCast = 20;
constexpr std::size_t kEpisodes = 100;
constexpr std::size_t kPersonCredits = 700;
constexpr std::size_t kDiscoverResults = 20;

Json copied(const Json& from, std::initializer_list<const char*> keys)
{
    // The ordered object keeps keys in the order they are given, so the key lists also set the
    // order in the stored document.
    Json out = Json::object();
    for (const char* key : keys) {
        const Json* value = JsonText::member(from, key);
        out[key] = value ? *value : Json();
    }
    return out;
}

// Gives null when either step is missing, which mapElements accepts as an empty list. The result
// is only to be used while `from` lives.
const Json* path(const Json& from, const char* first, const char* second)
{
    const Json* outer = JsonText::member(from, first);
    return outer ? JsonText::member(*outer, second) : nullptr;
}

// Takes the first number and skips other values: [null, 45, 50] gives 45, and a list without
// numbers gives null.
Json firstNumber(const Json* list)
{
    if (list && list->is_array()) {
        for (const Json& value : *list) {
            if (value.is_number())
                return value;
        }
    }
    return Json();
}

QString directors(const Json& answer)
{
    QStringList names;
    for (const Json& member : mapElements(path(answer, "credits", "crew"))) {
        const Json* job = JsonText::member(member, "job");
        const Json* name = JsonText::member(member, "name");
        // The job must match exactly, so "Director of Photography" is left out. Several directors
        // are joined in the answer's order.
        if (job && job->is_string() && job->get<std::string>() == "Director" && name && name->is_string())
            names << QString::fromStdString(name->get<std::string>());
    }
    return names.join(QStringLiteral(", "));
}

Json gallery(const Json& answer)
{
    const Json* images = JsonText::member(answer, "images");
    std::vector<Json> pictures;
    if (images) {
        pictures = mapElements(JsonText::member(*images, "backdrops"), kGalleryBackdrops);
        const std::vector<Json> posters = mapElements(JsonText::member(*images, "posters"), kGalleryPosters);
        // Backdrops go first, so they lead the gallery and win over a poster with the same path.
        pictures.insert(pictures.end(), posters.begin(), posters.end());
    }
    QStringList urls;
    for (const Json& picture : pictures) {
        const Json* file = JsonText::member(picture, "file_path");
        // Both kinds use one size, so equal paths give equal addresses and the check below finds
        // repeats. Without an image origin no picture gets an address and the gallery stays empty.
        const auto url = file ? MetadataDetails::image(*file, QStringLiteral("w1280")) : std::nullopt;
        if (url && !urls.contains(*url))
            urls << *url;
    }
    Json list = Json::array();
    for (const QString& url : urls)
        list.push_back(url.toStdString());
    return list;
}

Json reducedList(const std::vector<Json>& elements, std::initializer_list<const char*> keys)
{
    Json list = Json::array();
    for (const Json& element : elements)
        list.push_back(copied(element, keys));
    return list;
}

} // namespace

std::vector<Json> mapElements(const Json* list, std::size_t limit)
{
    std::vector<Json> out;
    if (!list || !list->is_array())
        return out;
    for (const Json& element : *list) {
        // The limit counts the objects taken, not the positions passed: with a limit of 1, [7,
        // {a}, {b}] gives {a}.
        if (out.size() >= limit)
            break;
        if (element.is_object())
            out.push_back(element);
    }
    return out;
}

Json details(const Json& answer, const std::optional<QString>& logoPath)
{
    Json document = copied(answer, {"id", "title", "name", "original_title", "original_name", "overview",
                                    "poster_path", "backdrop_path", "release_date", "first_air_date",
                                    "vote_average", "runtime", "genres", "production_countries", "status",
                                    "number_of_seasons", "number_of_episodes"});
    // When "runtime" is missing or null, the first episode running time stands in: [45, 50] gives
    // 45. The key exists by now because copied writes every key it is given.
    if (document["runtime"].is_null())
        document["runtime"] = firstNumber(JsonText::member(answer, "episode_run_time"));
    // Without a director this is an empty text, not null.
    document["director"] = directors(answer).toStdString();
    // The logo stays a bare path, like the poster and the backdrop, and becomes an address only
    // when read. The gallery below holds finished addresses.
    document["logo_path"] = logoPath ? Json(logoPath->toStdString()) : Json();
    document["gallery"] = gallery(answer);
    document["cast"] = reducedList(mapElements(path(answer, "credits", "cast"), kCast),
                                   {"id", "name", "character", "profile_path"});
    return document;
}

Json season(const Json& answer)
{
    Json document = copied(answer, {"id"});
    document["episodes"] = reducedList(
        mapElements(JsonText::member(answer, "episodes"), kEpisodes),
        {"episode_number", "season_number", "name", "overview", "still_path", "runtime", "air_date"});
    return document;
}

Json person(const Json& answer)
{
    Json document = copied(answer, {"id", "name", "biography", "birthday", "deathday", "place_of_birth",
                                    "profile_path", "known_for_department"});
    std::vector<Json> credits;
    // The loop works on mapElements' own copies, so a credit can be moved out below without
    // touching the answer.
    for (Json& credit : mapElements(path(answer, "combined_credits", "cast"))) {
        const Json* media = JsonText::member(credit, "media_type");
        const bool titled = media && media->is_string() &&
                            (media->get<std::string>() == "movie" || media->get<std::string>() == "tv");
        // The limit applies after the media type test, so credits of other kinds use up none of
        // the 700 places.
        if (titled && credits.size() < kPersonCredits)
            credits.push_back(std::move(credit));
    }
    document["credits"] =
        reducedList(credits, {"id", "media_type", "title", "name", "original_title", "original_name",
                              "release_date", "first_air_date", "poster_path", "backdrop_path",
                              "vote_average", "character", "genre_ids"});
    return document;
}

Json discover(const Json& answer)
{
    Json document = copied(answer, {"page", "total_pages"});
    document["results"] =
        reducedList(mapElements(JsonText::member(answer, "results"), kDiscoverResults),
                    {"id", "title", "name", "original_title", "original_name", "release_date",
                     "first_air_date", "poster_path", "backdrop_path", "vote_average", "genre_ids"});
    return document;
}

std::optional<QString> preferredLogo(const Json& answer, const QString& language)
{
    // Only the part before the first "-" counts: "pt-BR" looks for "pt".
    const std::string wanted = language.section(QLatin1Char('-'), 0, 0).toStdString();
    // A lower score is better. A logo without the language key counts the same as one whose
    // language is null.
    const auto score = [&](const Json& logo) {
        const Json* iso = JsonText::member(logo, "iso_639_1");
        if (!iso || iso->is_null())
            return 2;
        if (iso->is_string() && iso->get<std::string>() == wanted)
            return 0;
        if (iso->is_string() && iso->get<std::string>() == "en")
            return 1;
        return 3;
    };
    const Json* images = JsonText::member(answer, "images");
    std::vector<Json> logos = mapElements(images ? JsonText::member(*images, "logos") : nullptr);
    // The sort must be stable to keep the service's order among equal scores. For "de-DE", logos
    // tagged fr, null, en and de come out as de, en, null, fr.
    std::stable_sort(logos.begin(), logos.end(),
                     [&](const Json& a, const Json& b) { return score(a) < score(b); });
    for (const Json& logo : logos) {
        const Json* file = JsonText::member(logo, "file_path");
        // A logo without a text path is passed over, so the next best one is used instead of
        // giving up.
        if (file && file->is_string())
            return QString::fromStdString(file->get<std::string>());
    }
    return std::nullopt;
}

} // namespace MetadataDocuments
