/*
 * Keeps one JSON record per account identity in the preferences store, with the sections movies,
 * series, channels and episodes. capture() folds the catalogue's marks into the record,
 * restoreDatabase() writes the three catalogue sections back, and activate() swaps the episode
 * preferences and records the catalogue's owner. Episode preferences live under global keys, so
 * the outgoing account has to be captured before another is activated, or its newer values are
 * lost. The readers all go through storedRecord(), which throws ContentStateFormatError on
 * malformed data.
 */
#include "AccountContentState.h"

#include "AccountIdentity.h"
#include "AccountPreferenceKeys.h"
#include "SaveUserItem.h"
#include "core/async/BackgroundWorker.h"
#include "core/database/AppDatabase.h"
#include "core/json/JsonText.h"
#include "core/json/JsonValues.h"
#include "core/platform/Platform.h"
#include "core/platform/PreferencesStore.h"

#include <algorithm>
#include <iterator>

namespace {

using Json = nlohmann::ordered_json;
using JsonValues::utf8;

// Only a missing key counts as an empty record. A value that is not text or does not parse to an
// object throws, so that capture() cannot mistake damaged data for an empty record and write over
// it.
Json storedRecord(const QString& identity)
{
    const QString name = AccountContentState::key(identity);
    PreferencesStore& preferences = Platform::preferences();
    if (!preferences.contains(name))
        return Json::object();
    const auto text = preferences.getString(name);
    const auto record = text ? JsonValues::parse(*text) : std::nullopt;
    if (!record || !record->is_object())
        throw ContentStateFormatError("the stored content state is not a JSON object");
    return *record;
}

// A member of the record: an empty object when absent.
Json section(const Json& record, const char* name)
{
    // An explicit null counts as absent too; a value of another type throws, with the section's
    // name in the message.
    const Json* value = JsonText::member(record, name);
    if (!value || value->is_null())
        return Json::object();
    if (!value->is_object())
        throw ContentStateFormatError(std::string("the content state's ") + name + " is not an object");
    return *value;
}

// Hands back the same reference it was given, so the entry has to outlive the result; callers pass
// entries of sections they hold themselves.
const Json& entryObject(const Json& entry)
{
    if (!entry.is_object())
        throw ContentStateFormatError("a content state entry is not an object");
    return entry;
}

// Strict reading: a missing member, a null or a number such as 1 is false, and none of them
// throws.
bool isTrue(const Json& entry, const char* name)
{
    const Json* value = JsonText::member(entry, name);
    return value && value->is_boolean() && value->get<bool>();
}

// Turns whichever type the preference holds into JSON. Strings and string lists are converted to
// UTF-8 by hand; the remaining types are handed to the JSON library as they are.
Json toJson(const PreferenceValue& value)
{
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return utf8(v);
            } else if constexpr (std::is_same_v<T, QStringList>) {
                Json list = Json::array();
                for (const QString& text : v)
                    list.push_back(utf8(text));
                return list;
            } else {
                return v;
            }
        },
        value);
}

// Entries are built outside the coroutines: GCC miscompiles braced JSON initialisers in coroutine bodies.
Json movieEntry(const Movy& movie)
{
    // restoreDatabase() reads these members by the same names, so a renamed one would be lost for
    // records already stored.
    return Json{{"favourite", movie.isFavourite},
                {"watched", movie.isWatched},
                {"progress", movie.watchProgress},
                {"duration", movie.watchDuration},
                {"at", movie.lastWatchedAt}};
}

Json seriesEntry(const Sery& show)
{
    return Json{{"favourite", show.isFavourite}, {"watched", show.isWatched}};
}

// Only favourite channels get an entry, so the value is constant; mergeMarks() erases the others.
Json channelEntry()
{
    return Json{{"favourite", true}};
}

// Gives a separate, sorted list of names: the record's episodes come out in the same order each
// time, and activate() can remove preferences while it walks the list.
QStringList episodeKeys(const PreferencesStore& preferences)
{
    QStringList keys;
    for (const QString& name : preferences.keys()) {
        if (AccountContentState::isEpisodeKey(name))
            keys.append(name);
    }
    keys.sort();
    return keys;
}

// Takes both arguments by value, so that they live in the coroutine's frame while the write is
// suspended.
QCoro::Task<void> writeRecord(QString identity, Json record)
{
    co_await Platform::preferences().setString(AccountContentState::key(identity),
                                               JsonValues::compact(record));
}

// The catalogue's current marks into the stored sections: marked titles replace their entries, unmarked
// ones drop them, titles missing from the catalogue keep theirs.
void mergeMarks(Json& movies, Json& series, Json& channels, const QList<Movy>& allMovies,
                const QList<Sery>& allSeries, const QList<Channel>& allChannels)
{
    // With entries 7 and 9 stored and a catalogue holding 7 unmarked and 8 as favourite, 7 is
    // erased, 8 is added and 9 stays, because the loop visits catalogue titles only.
    for (const Movy& movie : allMovies) {
        const std::string id = utf8(movie.streamId);
        // One non-zero number is enough to keep an entry: a movie without marks and with progress
        // 0 still stays if it has a last-watched time.
        if (movie.isFavourite || movie.isWatched || movie.watchProgress != 0 || movie.watchDuration != 0 ||
            movie.lastWatchedAt != 0) {
            movies[id] = movieEntry(movie);
        } else {
            movies.erase(id);
        }
    }
    for (const Sery& show : allSeries) {
        const std::string id = utf8(show.seriesId);
        if (show.isFavourite || show.isWatched)
            series[id] = seriesEntry(show);
        else
            series.erase(id);
    }
    for (const Channel& channel : allChannels) {
        const std::string id = utf8(channel.streamId);
        if (channel.isFavourite)
            channels[id] = channelEntry();
        else
            channels.erase(id);
    }
}

} // namespace

QString AccountContentState::key(const QString& identity)
{
    return QString(AccountPreferenceKeys::kContentStatePrefix) + identity;
}

// Decides what activate() deletes and what capture() stores, so a prefix added to the list brings
// its keys under both.
bool AccountContentState::isEpisodeKey(const QString& preferenceKey)
{
    const auto& prefixes = SeriesProgressKeys::kEpisodePrefixes;
    return std::any_of(std::cbegin(prefixes), std::cend(prefixes),
                       [&preferenceKey](QLatin1String prefix) { return preferenceKey.startsWith(prefix); });
}

QCoro::Task<Json> AccountContentState::read(QString identity) const
{
    co_return storedRecord(identity);
}

// The record is read and its sections checked before the database is queried, so a malformed
// record throws early and stays as it was stored.
QCoro::Task<void> AccountContentState::capture(AppDatabase& database, QString identity) const
{
    const Json record = storedRecord(identity);
    Json movies = section(record, "movies");
    Json series = section(record, "series");
    Json channels = section(record, "channels");

    QList<Movy> allMovies = co_await database.getAllMovies();
    QList<Sery> allSeries = co_await database.getAllSeries();
    QList<Channel> allChannels = co_await database.getAllChannels();

    // A whole catalogue's rows: merged off the UI thread.
    auto merge = [&movies, &series, &channels, allMovies = std::move(allMovies),
                  allSeries = std::move(allSeries), allChannels = std::move(allChannels)] {
        mergeMarks(movies, series, channels, allMovies, allSeries, allChannels);
    };
    // The job works by reference on the three sections in this coroutine's frame, so nothing here
    // may touch them until the await below returns.
    QCoro::Task<void> merging = runInBackground(std::move(merge));
    co_await merging;

    const PreferencesStore& preferences = Platform::preferences();
    // Built afresh instead of merged, unlike the other sections: an episode key that is gone from
    // the preferences also disappears from the record.
    Json episodes = Json::object();
    for (const QString& name : episodeKeys(preferences)) {
        if (const auto value = preferences.value(name))
            episodes[utf8(name)] = toJson(*value);
    }

    // Only these four sections are written, so any other member of the old record is dropped.
    Json updated = Json::object();
    updated["movies"] = std::move(movies);
    updated["series"] = std::move(series);
    updated["channels"] = std::move(channels);
    updated["episodes"] = std::move(episodes);
    co_await writeRecord(identity, std::move(updated));
}

// Writes false marks as well as true ones, so an entry can clear a mark; titles without an entry
// are not touched. A section of the wrong type throws before the first write, a malformed entry
// only when the loop reaches it, with the earlier entries already written.
QCoro::Task<void> AccountContentState::restoreDatabase(AppDatabase& database, SaveUserItem item) const
{
    const Json record = storedRecord(accountIdentity(item));
    const Json movies = section(record, "movies");
    const Json series = section(record, "series");
    const Json channels = section(record, "channels");

    for (auto it = movies.begin(); it != movies.end(); ++it) {
        const Json& entry = entryObject(it.value());
        const StreamId id(JsonValues::qtext(it.key()));
        co_await database.setMovieFavourite(id, isTrue(entry, "favourite"));
        co_await database.setMovieWatched(id, isTrue(entry, "watched"));
        const qint64 progress = JsonText::asInt(JsonText::member(entry, "progress"));
        const qint64 duration = JsonText::asInt(JsonText::member(entry, "duration"));
        const qint64 at = JsonText::asInt(JsonText::member(entry, "at"));
        // An entry whose three numbers are all 0 has no progress to restore and costs no database
        // call; progress 0 with a last-watched time above 0 is still written.
        if (progress > 0 || duration > 0 || at > 0)
            co_await database.setMovieWatchProgress(id, progress, duration, at);
    }
    for (auto it = series.begin(); it != series.end(); ++it) {
        const Json& entry = entryObject(it.value());
        const SeriesId id(JsonValues::qtext(it.key()));
        co_await database.setSeriesFavourite(id, isTrue(entry, "favourite"));
        co_await database.setSeriesWatched(id, isTrue(entry, "watched"));
    }
    for (auto it = channels.begin(); it != channels.end(); ++it) {
        const Json& entry = entryObject(it.value());
        co_await database.setChannelFavourite(StreamId(JsonValues::qtext(it.key())),
                                              isTrue(entry, "favourite"));
    }
}

QCoro::Task<void> AccountContentState::activate(SaveUserItem item) const
{
    const QString identity = accountIdentity(item);
    // Read and checked before anything is removed, so a malformed record throws while the current
    // episode preferences are still intact.
    const Json episodes = section(storedRecord(identity), "episodes");
    PreferencesStore& preferences = Platform::preferences();

    // The former owner's keys all go first; otherwise episodes that the new account has no value
    // for would keep the other account's.
    const QStringList stale = episodeKeys(preferences);
    for (const QString& name : stale)
        co_await preferences.remove(name);
    for (auto it = episodes.begin(); it != episodes.end(); ++it) {
        const QString name = JsonValues::qtext(it.key());
        const Json& value = it.value();
        if (value.is_string())
            co_await preferences.setString(name, JsonValues::qtext(value.get_ref<const std::string&>()));
        else if (value.is_number_integer())
            co_await preferences.setInt(name, JsonText::asInt(&value));
    }
    // Written last, so that the account is recorded as owner only once its episode preferences are
    // in place; if an earlier step throws, the previous owner stays recorded.
    co_await preferences.setString(QString(AccountPreferenceKeys::kCatalogAccountKey), identity);
}
