/*
 * Turns a provider answer into seasons and episodes, and merges metadata into a season's episodes.
 * fromAnswer reads the episodes first, because a season is only listed when episodes were kept for
 * it, then collects the names, sorts the seasons and selects the first. The other functions
 * search, convert or merge the resulting map and return copies. Nothing is held between calls, and
 * unusable entries are skipped rather than reported.
 */
#include "SeriesSeasons.h"

#include "core/json/JsonText.h"
#include "core/metadata/MetadataDetails.h"

#include <QHash>

namespace {

using Json = nlohmann::ordered_json;

// The six image candidates: the first text that is neither blank nor "null".
QString firstImage(const Json& info, const Json& episode)
{
    // Order is preference: images in the info object come before those on the episode itself. With
    // "NULL" as the info cover and a usable episode cover, the loop passes over the first and
    // returns the second.
    const std::pair<const Json*, const char*> candidates[] = {
        {&info, "movie_image"},    {&info, "cover_big"}, {&info, "cover"},
        {&episode, "movie_image"}, {&episode, "cover"},  {&episode, "stream_icon"}};
    for (const auto& [object, key] : candidates) {
        const Json* value = JsonText::member(*object, key);
        if (!value || !value->is_string())
            continue;
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
        if (!text.isEmpty() && text.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
            return text;
    }
    return {};
}

QString nonEmptyText(const Json& map, const char* key, const QString& fallback)
{
    // The text is not trimmed, so a single blank counts as a value and replaces the fallback. A
    // number or null does not.
    const Json* value = JsonText::member(map, key);
    if (value && value->is_string() && !value->get<std::string>().empty())
        return QString::fromStdString(value->get<std::string>());
    return fallback;
}

QList<SeriesEpisode> episodesOfList(const Json& list, const QString& seasonKey)
{
    QList<SeriesEpisode> episodes;
    for (const Json& element : list) {
        if (!element.is_object())
            continue;
        SeriesEpisode episode = SeriesEpisode::fromMap(element, seasonKey);
        // An episode without an id is dropped, since findEpisodeById and the player's list
        // identify episodes by it.
        if (!episode.id.isEmpty())
            episodes.append(std::move(episode));
    }
    return episodes;
}

const SeriesEpisodeMap::value_type* seasonEntry(const SeriesEpisodeMap& episodes, const QString& key)
{
    // The map is a vector in answer order, so lookup is a linear scan. The returned pointer refers
    // into the caller's map and is only good while that map is unchanged.
    for (const auto& entry : episodes) {
        if (entry.first == key)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString SeriesSeasons::readMapString(const Json& map, const char* key)
{
    return JsonText::asString(JsonText::member(map, key)).trimmed();
}

SeriesEpisode SeriesEpisode::fromMap(const Json& episode, const QString& seasonKey)
{
    using SeriesSeasons::readMapString;
    const Json* infoValue = JsonText::member(episode, "info");
    // An absent info, or one that is not an object, becomes an empty object, so the reads below
    // give empty text without checks of their own.
    const Json info = infoValue && infoValue->is_object() ? *infoValue : Json::object();
    SeriesEpisode result;
    result.episodeNumber = readMapString(episode, "episode_num");
    if (result.episodeNumber.isEmpty())
        result.episodeNumber = readMapString(episode, "episode");
    result.id = readMapString(episode, "id");
    result.title = readMapString(episode, "title");
    // Needs episodeNumber to be settled first: a blank title with "episode" 7 and no "episode_num"
    // becomes "Episode 7".
    if (result.title.isEmpty())
        result.title = QStringLiteral("Episode ") + result.episodeNumber;
    result.containerExtension = readMapString(episode, "container_extension");
    if (result.containerExtension.isEmpty())
        result.containerExtension = QStringLiteral("mp4");
    result.duration = readMapString(info, "duration");
    result.image = firstImage(info, episode);
    result.overview = readMapString(info, "plot");
    result.airDate = readMapString(info, "air_date");
    // The season is the key the episode was listed under; a season field inside the episode is not
    // consulted.
    result.season = seasonKey;
    return result;
}

SeriesEpisode SeriesEpisode::withMetadata(const Json& metadataEpisode) const
{
    // Starting from a copy keeps the id, season, episode number and container extension, which
    // metadata never changes.
    SeriesEpisode result = *this;
    result.title = nonEmptyText(metadataEpisode, "name", title);
    // Only a numeric runtime replaces the provider's duration, for example 45 becomes "45 min".
    if (const Json* runtime = JsonText::member(metadataEpisode, "runtime"); runtime && runtime->is_number())
        result.duration = JsonText::text(*runtime) + QStringLiteral(" min");
    // The still goes into its own field, so the provider's image remains available beside it.
    if (const Json* still = JsonText::member(metadataEpisode, "still_path")) {
        if (const std::optional<QString> url = MetadataDetails::image(*still, QStringLiteral("w500")))
            result.metadataImage = *url;
    }
    result.overview = nonEmptyText(metadataEpisode, "overview", overview);
    // Present and not null replaces, an empty text included.
    if (const Json* airDate = JsonText::member(metadataEpisode, "air_date"); airDate && !airDate->is_null())
        result.airDate = JsonText::text(*airDate);
    return result;
}

SeriesSeasonsAndEpisodes SeriesSeasons::fromAnswer(const Json& answer)
{
    SeriesSeasonsAndEpisodes result;
    if (const Json* episodes = JsonText::member(answer, "episodes"); episodes && episodes->is_object()) {
        for (const auto& [key, list] : episodes->items()) {
            if (!list.is_array())
                continue;
            const QString seasonKey = QString::fromStdString(key);
            QList<SeriesEpisode> kept = episodesOfList(list, seasonKey);
            // A season whose episodes were all dropped is left out, so it gets no chip and cannot
            // be selected.
            if (!kept.isEmpty())
                result.episodesBySeason.emplace_back(seasonKey, std::move(kept));
        }
    }

    QList<SeriesSeason> recorded;
    // The pointer refers into the recorded list, and an append may move its elements, so it must
    // be used before the next append.
    const auto recordedAt = [&recorded](const QString& number) -> SeriesSeason* {
        for (SeriesSeason& season : recorded) {
            if (season.number == number)
                return &season;
        }
        return nullptr;
    };
    if (const Json* seasons = JsonText::member(answer, "seasons"); seasons && seasons->is_array()) {
        for (const Json& entry : *seasons) {
            if (!entry.is_object())
                continue;
            QString number = readMapString(entry, "season_number");
            if (number.isEmpty())
                number = readMapString(entry, "season");
            // The number must equal an episode key as text: a listed season "4" without kept
            // episodes is skipped.
            if (number.isEmpty() || !seasonEntry(result.episodesBySeason, number))
                continue;
            const QString name = readMapString(entry, "name");
            // When a number is listed twice, the later name wins, even an empty one, and no second
            // chip appears.
            if (SeriesSeason* known = recordedAt(number))
                known->name = name;
            else
                recorded.append({name, number});
        }
    }
    // Seasons that have episodes but no entry in the provider's list are added without a name.
    // Episodes under an empty key stay in the map but get no chip, which keeps season numbers
    // non-empty.
    for (const auto& [key, episodes] : result.episodesBySeason) {
        if (!key.isEmpty() && !recordedAt(key))
            recorded.append({QString(), key});
    }
    // Sorting must come before the selection below: keys "10", "2", "1" end as "1", "2", "10", and
    // "1" is selected.
    sortSeasons(recorded);
    result.seasons = std::move(recorded);
    if (!result.seasons.isEmpty())
        result.selectedSeason = result.seasons.first().number;
    return result;
}

int SeriesSeasons::compareSeasonNumbers(const QString& left, const QString& right)
{
    // Numeric order applies only when both keys parse: "2" comes before "10", although as text
    // "10" would come first.
    const std::optional<qint64> leftNumber = JsonText::parseInteger(left);
    const std::optional<qint64> rightNumber = JsonText::parseInteger(right);
    if (leftNumber && rightNumber)
        return *leftNumber < *rightNumber ? -1 : (*leftNumber > *rightNumber ? 1 : 0);
    // UTF-16 code units, as the keys are held.
    return left.compare(right, Qt::CaseSensitive) < 0 ? -1 : (left == right ? 0 : 1);
}

void SeriesSeasons::sortSeasons(QList<SeriesSeason>& seasons)
{
    // std::sort with this comparison is undefined behaviour on mixed keys; an insertion sort only ever
    // moves an element past neighbours that compare greater, so it ends for any comparison.
    for (qsizetype i = 1; i < seasons.size(); ++i) {
        // Each element moves left while its neighbour is strictly greater. For "3", "1", "2" the
        // first pass gives "1", "3", "2" and the second gives "1", "2", "3".
        for (qsizetype j = i;
             j > 0 && compareSeasonNumbers(seasons.at(j - 1).number, seasons.at(j).number) > 0; --j)
            seasons.swapItemsAt(j - 1, j);
    }
}

std::optional<SeriesEpisode> SeriesSeasons::findEpisodeById(const SeriesEpisodeMap& episodes,
                                                            const QString& id)
{
    // All seasons are searched in answer order, so the first match wins if an id occurs twice.
    for (const auto& [key, list] : episodes) {
        for (const SeriesEpisode& episode : list) {
            if (episode.id == id)
                return episode;
        }
    }
    return std::nullopt;
}

QList<SeriesEpisode> SeriesSeasons::episodesOf(const SeriesEpisodeMap& episodes, const QString& seasonKey)
{
    const auto* entry = seasonEntry(episodes, seasonKey);
    // An unknown key gives an empty list, the same as a season without episodes.
    return entry ? entry->second : QList<SeriesEpisode>();
}

SeriesEpisodesBySeason SeriesSeasons::playerEpisodesBySeason(const SeriesEpisodeMap& episodes)
{
    SeriesEpisodesBySeason result;
    result.reserve(episodes.size());
    for (const auto& [key, list] : episodes) {
        QList<SeriesPlayerEpisode> converted;
        converted.reserve(list.size());
        // The player gets only these four values; season keys and episode order carry over
        // unchanged.
        for (const SeriesEpisode& episode : list)
            converted.append({episode.id, episode.title, episode.season, episode.containerExtension});
        result.emplace_back(key, std::move(converted));
    }
    return result;
}

QList<SeriesEpisode> SeriesSeasons::mergeSeasonMetadata(const QList<SeriesEpisode>& episodes,
                                                        const std::vector<Json>& metadataEpisodes)
{
    // The hash points into metadataEpisodes instead of copying the JSON, which works because that
    // vector stays untouched for the whole call.
    QHash<qint64, const Json*> byNumber;
    for (const Json& element : metadataEpisodes) {
        const Json* number = JsonText::member(element, "episode_number");
        if (number && number->is_number())
            byNumber.insert(JsonText::asInt(number), &element); // a later one replaces
    }
    QList<SeriesEpisode> merged;
    merged.reserve(episodes.size());
    for (const SeriesEpisode& episode : episodes) {
        const std::optional<qint64> number = JsonText::parseInteger(episode.episodeNumber);
        // An episode number that is not an integer, or has no metadata, yields null, and the
        // episode passes through unchanged. The result therefore has the same length and the same
        // ids as the input.
        const Json* metadata = number ? byNumber.value(*number) : nullptr;
        merged.append(metadata ? episode.withMetadata(*metadata) : episode);
    }
    return merged;
}
