/*
 * Looks up title details, other service documents and trending lists, answering from a persistent
 * cache where it can. A public call first waits for the cache to load, works out a cache key and
 * checks the entry's freshness; only then does it join a request under that key. The request takes
 * a slot, checks the shared rate limit, gets the API key, fetches and reduces the answer, and
 * stores it. Failures are stored too, with a short lifetime and any earlier data, so they are not
 * repeated at once. After a wait, the guard must be checked before any member is used again.
 */
#include "MetadataRepository.h"

#include "MetadataBuildSettings.h"
#include "MetadataCredentials.h"
#include "MetadataDocuments.h"
#include "MetadataTitleMatcher.h"
#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/json/JsonText.h"
#include "core/network/http/HttpClient.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
using std::chrono::seconds;

// Good answers count as fresh for 21,600 seconds, six hours. A failure is held for one minute, so
// it is neither repeated on each call nor kept for long.
constexpr seconds kGoodLifetime{21'600};
constexpr seconds kFailureLifetime{60};
// Wait before asking for a key again: a minute when none could be loaded, an hour when the service
// refused the one in use.
constexpr seconds kKeyRetry{60};
constexpr seconds kRefusedKeyRetry{3'600};
// Answers from this size on are parsed on a worker.
constexpr qsizetype kLargeAnswerBytes = 64 * 1024;
// A details answer with its credits and images is well under a megabyte; a larger body is refused as it
// comes.
constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;
constexpr seconds kDocumentRateLimit{60};
constexpr seconds kDefaultRetryAfter{3'600};
constexpr qint64 kMinRetryAfter = 60;
constexpr qint64 kMaxRetryAfter = 86'400;
constexpr int kTrendingItems = 20;

// Lifetimes are written in seconds while the clock and the deadlines count milliseconds: 60 gives
// 60,000.
constexpr qint64 ms(seconds wait)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
}

QString queryValue(const Json& value)
{
    // A text goes into the query as it is, since its JSON form would carry quotation marks.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : JsonText::text(value);
}

int statusOf(const HttpError& error)
{
    // An error without a response gives 0, which matches none of the status codes tested below.
    return error.response() ? error.response()->status : 0;
}

} // namespace

// Options left empty fall back to the application's own key source, address and clock. The cache
// gets the same clock, so entry lifetimes and the deadlines here are measured alike.
MetadataRepository::MetadataRepository(MetadataRepositoryOptions options, QObject* parent)
    : QObject(parent)
    , m_keySource(options.keySource ? std::move(options.keySource)
                                    : MetadataKeySource([] { return MetadataCredentials::load(); }))
    , m_baseUrl(options.baseUrl.value_or(MetadataBuildSettings::apiBaseUrl()))
    , m_now(options.nowMs ? std::move(options.nowMs)
                          : std::function<qint64()>([] { return QDateTime::currentMSecsSinceEpoch(); }))
    , m_cache(std::make_unique<MetadataCache>(options.preferences, m_now))
    , m_slots(kRequestSlots, this)
    , m_inFlightDetails(this)
    , m_inFlightTrending(this)
    , m_inFlightDocuments(this)
    , m_keyLoad(this)
{
    // get() puts relative paths straight after the base, so without the slash a base ending in "3"
    // would give "3search/movie". An empty base stays empty.
    if (!m_baseUrl.isEmpty() && !m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl += QLatin1Char('/');
    HttpClientOptions client;
    client.timeouts = options.timeouts;
    m_http = std::make_shared<HttpClient>(std::move(client));
}

MetadataRepository::~MetadataRepository() = default;

// Spellings that parse to the same query and year share one entry. A missing year leaves its place
// empty, and "pt_BR" becomes "pt-br". The type must stay first, because cachedGenreCandidates
// picks entries by that prefix.
QString MetadataRepository::keyFor(MetadataType type, const QString& title, const QString& language)
{
    const ParsedMetadataTitle parsed = MetadataTitleMatcher::parse(title);
    return QStringList{MetadataTypes::name(type), MetadataTitleMatcher::normalize(parsed.query),
                       parsed.year ? QString::number(*parsed.year) : QString(),
                       language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'))}
        .join(QLatin1Char('|'));
}

// The query is part of the key, so two pages of one list are kept apart. Parameters are written in
// the order they were added, so another order makes another key. The language is used as given,
// without the folding keyFor does.
QString MetadataRepository::documentKey(const QString& path, const QString& language, const Json& query)
{
    QStringList parts{QStringLiteral("document"), path, language};
    // Invalid UTF-8 is replaced while writing; the default handling would throw.
    if (query.is_object() && !query.empty())
        parts << QString::fromStdString(query.dump(-1, ' ', false, Json::error_handler_t::replace));
    return parts.join(QLatin1Char('|'));
}

// Sends one request and returns its answer, reduced when a reducer is given. A body that is not a
// JSON object throws, as a failed request does, so callers must catch.
QCoro::Task<Json> MetadataRepository::get(QString path, QString apiKey, Json query, Transform reduce)
{
    HttpRequestOptions request;
    request.url = m_baseUrl + path;
    for (const auto& [name, value] : query.items())
        request.query.append({QString::fromStdString(name), queryValue(value)});
    request.query.append({QStringLiteral("api_key"), apiKey});
    request.headers = {{"Accept", "application/json"}};
    request.maxBodyBytes = kMaxAnswerBytes;
    const HttpReply reply = co_await m_http->send(std::move(request));
    // Holds its own body and reducer, because it may run on a worker. Parsing and reducing happen
    // in one go, so for a large answer only the small document comes back.
    auto read = [body = reply.body, reduce] {
        // Parsing without exceptions marks a broken body as discarded, which the next test turns
        // into the same error as an answer that is no object.
        Json answer = Json::parse(body.cbegin(), body.cend(), nullptr, false);
        if (answer.is_discarded() || !answer.is_object())
            throw std::runtime_error("Invalid metadata");
        if (reduce)
            return reduce(answer);
        return answer;
    };
    // A person's credits parse for milliseconds; a small answer is read at once, cheaper than the hop.
    if (reply.body.size() >= kLargeAnswerBytes)
        co_return co_await runInBackground(std::move(read));
    co_return read();
}

// Gives the key in memory, or none while a retry deadline runs, or else loads one. Requests that
// find no key at the same moment join a single load.
QCoro::Task<std::optional<QString>> MetadataRepository::key()
{
    // Returned as a copy: QCoro's co_return moves from a non-const lvalue.
    if (m_apiKey && !m_apiKey->isEmpty())
        co_return std::optional<QString>(m_apiKey);
    if (m_keyRetryAt && now() < *m_keyRetryAt)
        co_return std::nullopt;
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    std::function<QCoro::Task<std::optional<QString>>()> load = [this] { return loadKey(); };
    co_return co_await m_keyLoad.join(QStringLiteral("key"), std::move(load));
}

// A source that throws counts as one without a key. Either way the result replaces the stored key,
// and an absent or empty one sets the one-minute deadline that key() checks.
QCoro::Task<std::optional<QString>> MetadataRepository::loadKey()
{
    const RequestGuard guard(this);
    std::optional<QString> loaded;
    try {
        loaded = co_await m_keySource();
    } catch (...) {
    }
    if (!guard)
        co_return std::nullopt;
    m_apiKey = loaded;
    if (!loaded || loaded->isEmpty())
        m_keyRetryAt = now() + ms(kKeyRetry);
    co_return loaded;
}

bool MetadataRepository::isLimited() const
{
    // The limit ends by itself once the time is reached, so nothing has to clear it.
    return m_limitedUntil && now() < *m_limitedUntil;
}

// One deadline serves the whole repository: a 429 on a title, a document or a trending list holds
// back all three.
void MetadataRepository::limitFor(seconds wait)
{
    m_limitedUntil = now() + ms(wait);
}

void MetadataRepository::applyRateLimit(const HttpError& error)
{
    if (statusOf(error) != 429)
        return;
    bool ok = false;
    const qint64 retryAfter = QString::fromLatin1(error.response()->header("retry-after")).toLongLong(&ok);
    // A wait in seconds is kept between a minute and a day: "5" gives 60, "120" stays 120 and
    // "100000" gives 86,400. A missing header, or one that holds a date, does not parse and gives
    // an hour.
    limitFor(ok ? seconds(std::clamp(retryAfter, kMinRetryAfter, kMaxRetryAfter)) : kDefaultRetryAfter);
}

// Ignores freshness, so stale documents are found too. An entry kept for a failure without earlier
// data gives none.
std::optional<MetadataDetails> MetadataRepository::storedDetails(const QString& key) const
{
    const Json* data = MetadataCache::dataMap(m_cache->entry(key));
    return data ? MetadataDetails::over(*data) : std::nullopt;
}

// A fresh entry answers at once. A stale one with a document answers with it and starts a refresh
// behind it. Otherwise the caller waits for the fetch.
QCoro::Task<std::optional<MetadataDetails>> MetadataRepository::resolve(MetadataType type, QString title,
                                                                        QString language)
{
    const RequestGuard guard(this);
    co_await m_cache->load();
    if (!guard)
        co_return std::nullopt;
    const QString cacheKey = keyFor(type, title, language);
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    std::function<QCoro::Task<std::optional<MetadataDetails>>()> lookUp =
        [this, cacheKey, type, title, language] { return fetch(cacheKey, type, title, language); };
    if (const Json* entry = m_cache->entry(cacheKey)) {
        m_cache->touch(cacheKey);
        auto details = storedDetails(cacheKey);
        // This also covers a remembered failure: a fresh entry without a document answers none and
        // makes no request.
        if (MetadataCache::isFresh(entry, now()))
            co_return details;
        if (details) {
            // The stale document answers now; the refresh runs on by itself.
            auto refresh = m_inFlightDetails.join(cacheKey, lookUp);
            Q_UNUSED(refresh)
            co_return details;
        }
    }
    co_return co_await m_inFlightDetails.join(cacheKey, std::move(lookUp));
}

// Answers from the cache alone, however old the entry is, and never starts a request.
QCoro::Task<std::optional<MetadataDetails>> MetadataRepository::cached(MetadataType type, QString title,
                                                                       QString language)
{
    const RequestGuard guard(this);
    co_await m_cache->load();
    if (!guard)
        co_return std::nullopt;
    co_return storedDetails(keyFor(type, title, language));
}

// Searches for the title, picks the best match and then fetches that match's details. Every way
// out after the slot is taken must release it, except when the guard fails, since the slots are a
// member too.
QCoro::Task<std::optional<MetadataDetails>> MetadataRepository::fetch(QString cacheKey, MetadataType type,
                                                                      QString title, QString language)
{
    const RequestGuard guard(this);
    co_await m_slots.acquire();
    if (!guard)
        co_return std::nullopt;
    // Tested only after the wait for a slot, because a request that ran meanwhile may have set the
    // limit.
    if (isLimited()) {
        m_slots.release();
        co_return storedDetails(cacheKey);
    }

    std::optional<MetadataDetails> result;
    bool failed = false;
    try {
        const std::optional<QString> apiKey = co_await key();
        if (!guard)
            co_return std::nullopt;
        // Nothing is stored without a key, so the next call tries again as soon as key() allows
        // it.
        if (!apiKey || apiKey->isEmpty()) {
            m_slots.release();
            co_return std::nullopt;
        }
        const ParsedMetadataTitle parsed = MetadataTitleMatcher::parse(title);
        const QString media = MetadataTypes::mediaWord(type);
        Json search{{"query", parsed.query.toStdString()},
                    {"language", language.toStdString()},
                    {"include_adult", false}};
        // The search names its year filter differently for films and for series.
        if (parsed.year)
            search[type == MetadataType::Movie ? "year" : "first_air_date_year"] = *parsed.year;
        const QString searchPath = QStringLiteral("search/") + media;
        const Json found = co_await get(searchPath, *apiKey, search);
        if (!guard)
            co_return std::nullopt;
        const auto match = MetadataTitleMatcher::select(
            title, MetadataDocuments::mapElements(JsonText::member(found, "results")));
        // No match is stored as null data for a minute, so resolve answers none during that time
        // without searching again.
        if (!match) {
            Json none;
            co_await m_cache->store(cacheKey, std::move(none), kFailureLifetime);
            if (!guard)
                co_return std::nullopt;
            m_slots.release();
            co_return std::nullopt;
        }

        const QString id = JsonText::asString(JsonText::member(*match, "id"));
        // "pt-BR" gives "pt,en,null", the languages preferredLogo ranks first; "null" asks for
        // pictures without a language.
        const QString imageLanguages = language.section(QLatin1Char('-'), 0, 0) + QStringLiteral(",en,null");
        // Built before the co_await: GCC 12 cannot keep literal arrays of a co_await expression.
        Json detailsQuery{{"language", language.toStdString()},
                          {"append_to_response", "credits,images"},
                          {"include_image_language", imageLanguages.toStdString()}};
        const QString detailsPath = media + QLatin1Char('/') + id;
        const Json answer = co_await get(detailsPath, *apiKey, std::move(detailsQuery));
        if (!guard)
            co_return std::nullopt;
        const Json* answerId = JsonText::member(answer, "id");
        // An answer without a numeric id is neither stored nor treated as a failure; the result is
        // simply none.
        if (answerId && answerId->is_number()) {
            Json reduced =
                MetadataDocuments::details(answer, MetadataDocuments::preferredLogo(answer, language));
            // The view takes its own copy here, before the document is moved into the cache.
            result = MetadataDetails::over(reduced);
            co_await m_cache->store(cacheKey, std::move(reduced), kGoodLifetime);
            if (!guard)
                co_return std::nullopt;
        }
    } catch (const HttpError& error) {
        // A refused key is forgotten and no new one is loaded for an hour, so the same refusal is
        // not met on every title.
        if (statusOf(error) == 401 || statusOf(error) == 403) {
            m_apiKey.reset();
            m_keyRetryAt = now() + ms(kRefusedKeyRetry);
        }
        applyRateLimit(error);
        // C++ does not allow co_await inside a catch handler, so the failure is only noted here
        // and stored after it.
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed) {
        co_await rememberFailure(cacheKey);
        if (!guard)
            co_return std::nullopt;
        // Read back after the store, so a document from an earlier success still answers when the
        // refresh fails.
        result = storedDetails(cacheKey);
    }
    m_slots.release();
    co_return result;
}

// Stores the earlier document again, or null without one, with the failure lifetime. The entry
// then counts as fresh for a minute, which spaces out the retries.
QCoro::Task<void> MetadataRepository::rememberFailure(QString cacheKey)
{
    const auto previous = storedDetails(cacheKey);
    Json kept = previous ? previous->document() : Json();
    co_await m_cache->store(cacheKey, std::move(kept), kFailureLifetime);
}

// Unlike resolve, this does not answer with stale data first: the caller waits for the request,
// and older data is returned only if that brings nothing new.
QCoro::Task<std::optional<MetadataRepository::Json>>
MetadataRepository::document(QString path, QString language, Transform transform, Json query)
{
    const RequestGuard guard(this);
    co_await m_cache->load();
    if (!guard)
        co_return std::nullopt;
    const QString cacheKey = documentKey(path, language, query);
    if (const Json* entry = m_cache->entry(cacheKey); MetadataCache::isFresh(entry, now())) {
        const Json* data = MetadataCache::dataMap(entry);
        co_return data ? std::optional(*data) : std::nullopt;
    }
    // Everything is captured by value, so the request does not depend on this call's own
    // variables.
    std::function<QCoro::Task<std::optional<Json>>()> request = [this, cacheKey, path, language, transform,
                                                                 query] {
        return fetchDocument(cacheKey, path, language, transform, query);
    };
    co_return co_await m_inFlightDocuments.join(cacheKey, std::move(request));
}

QCoro::Task<std::optional<MetadataRepository::Json>>
MetadataRepository::fetchDocument(QString cacheKey, QString path, QString language, Transform transform,
                                  Json query)
{
    const RequestGuard guard(this);
    co_await m_slots.acquire();
    if (!guard)
        co_return std::nullopt;
    const Json* savedData = MetadataCache::dataMap(m_cache->entry(cacheKey));
    // Copied out before the waits below, since the cache entry may be replaced while they run.
    const std::optional<Json> saved = savedData ? std::optional(*savedData) : std::nullopt;
    if (isLimited()) {
        m_slots.release();
        co_return saved;
    }
    try {
        const std::optional<QString> apiKey = co_await key();
        if (!guard)
            co_return std::nullopt;
        if (!apiKey || apiKey->isEmpty()) {
            m_slots.release();
            co_return saved;
        }
        Json parameters{{"language", language.toStdString()}};
        // Merged over the defaults, so a "language" in the query would win over the argument.
        parameters.update(query);
        Json reduced = co_await get(path, *apiKey, std::move(parameters), transform);
        if (!guard)
            co_return std::nullopt;
        // Stored as a copy, because the document is still returned below.
        co_await m_cache->store(cacheKey, reduced, kGoodLifetime);
        if (!guard)
            co_return std::nullopt;
        m_slots.release();
        co_return reduced;
    } catch (const HttpError& error) {
        // Documents back off a minute whatever the service asks; refusals keep the key.
        if (statusOf(error) == 429)
            limitFor(kDocumentRateLimit);
    } catch (...) {
    }
    // Failures arrive here once the handlers are done, as co_await cannot stand inside them. The
    // slot goes back before the store, and no member is used after it, so no guard check follows.
    m_slots.release();
    Json kept = saved.value_or(Json());
    co_await m_cache->store(cacheKey, std::move(kept), kFailureLifetime);
    co_return saved;
}

QCoro::Task<std::vector<MetadataRepository::Json>>
MetadataRepository::season(qint64 seriesId, int seasonNumber, QString language)
{
    // Series 42 and season 3 give "tv/42/season/3".
    const QString path = QStringLiteral("tv/%1/season/%2").arg(seriesId).arg(seasonNumber);
    const auto found = co_await document(path, language, &MetadataDocuments::season);
    // A failed request and a season without episodes both give an empty list, so callers cannot
    // tell them apart.
    co_return found ? MetadataDocuments::mapElements(JsonText::member(*found, "episodes"))
                    : std::vector<Json>();
}

QCoro::Task<std::optional<MetadataRepository::Json>> MetadataRepository::person(qint64 personId,
                                                                                QString language)
{
    // Hands on the task of document() directly. The extra parameter brings the credits in the same
    // answer, which the reducer then filters.
    return document(QStringLiteral("person/%1").arg(personId), language, &MetadataDocuments::person,
                    Json{{"append_to_response", "combined_credits"}});
}

QCoro::Task<std::optional<MetadataRepository::Json>>
MetadataRepository::discoverGenres(MetadataType type, QList<int> genreIds, int page, QString language)
{
    Json genres;
    // A single genre is sent as a number. Several are joined with "|", which the service reads as
    // any of them: 28 and 12 give "28|12".
    if (genreIds.size() == 1) {
        genres = genreIds.front();
    } else {
        QStringList ids;
        for (const int id : genreIds)
            ids << QString::number(id);
        genres = ids.join(QLatin1Char('|')).toStdString();
    }
    return document(QStringLiteral("discover/") + MetadataTypes::mediaWord(type), language,
                    &MetadataDocuments::discover,
                    Json{{"with_genres", std::move(genres)},
                         {"page", page},
                         {"sort_by", "popularity.desc"},
                         {"include_adult", false}});
}

// Collects stored titles of one genre without any request; stale entries count as well.
QCoro::Task<QList<TrendingItem>> MetadataRepository::cachedGenreCandidates(MetadataType type, int genreId)
{
    const RequestGuard guard(this);
    co_await m_cache->load();
    if (!guard)
        co_return {};
    // The separator belongs to the prefix, so only keys whose whole first part is this type match.
    const QString prefix = MetadataTypes::name(type) + QLatin1Char('|');
    QList<TrendingItem> items;
    for (const MetadataCache::Entry& entry : m_cache->entries()) {
        const Json* data = entry.key.startsWith(prefix) ? MetadataCache::dataMap(&entry.value) : nullptr;
        if (!data)
            continue;
        const auto genres = MetadataDocuments::mapElements(JsonText::member(*data, "genres"));
        const bool carries = std::any_of(genres.begin(), genres.end(), [genreId](const Json& genre) {
            const Json* id = JsonText::member(genre, "id");
            // Compared as a double, so an id written as 18.0 still matches 18.
            return id && id->is_number() && id->get<double>() == genreId;
        });
        if (!carries)
            continue;
        if (auto item = TrendingItem::fromTmdb(*data, type))
            items.append(std::move(*item));
    }
    co_return items;
}

QList<TrendingItem> MetadataRepository::savedItems(const QString& cacheKey) const
{
    QList<TrendingItem> items;
    const Json* data = MetadataCache::dataMap(m_cache->entry(cacheKey));
    for (const Json& element :
         MetadataDocuments::mapElements(data ? JsonText::member(*data, "items") : nullptr)) {
        // A saved item that no longer reads is dropped by itself, and the rest of the list
        // survives.
        try {
            if (auto item = TrendingItem::fromJson(element))
                items.append(std::move(*item));
        } catch (const TrendingFormatError&) {
        }
    }
    return items;
}

MetadataRepository::Json MetadataRepository::itemsData(const QList<TrendingItem>& items)
{
    Json list = Json::array();
    for (const TrendingItem& item : items)
        list.push_back(item.toJson());
    // The list is wrapped in an object because savedItems looks for it under "items" in the
    // entry's data map.
    return Json{{"items", std::move(list)}};
}

QCoro::Task<QList<TrendingItem>> MetadataRepository::trending(MetadataType type, QString language, bool force)
{
    const RequestGuard guard(this);
    co_await m_cache->load();
    if (!guard)
        co_return {};
    const QString cacheKey =
        QStringLiteral("trending|") + MetadataTypes::name(type) + QLatin1Char('|') + language;
    // Forcing skips only this freshness test; the call still joins a request already running under
    // the same key. After a failure with nothing saved, the fresh entry gives an empty list for a
    // minute.
    if (!force && MetadataCache::isFresh(m_cache->entry(cacheKey), now()))
        co_return savedItems(cacheKey);
    std::function<QCoro::Task<QList<TrendingItem>>()> request = [this, cacheKey, type, language] {
        return fetchTrending(cacheKey, type, language);
    };
    co_return co_await m_inFlightTrending.join(cacheKey, std::move(request));
}

QCoro::Task<QList<TrendingItem>> MetadataRepository::fetchTrending(QString cacheKey, MetadataType type,
                                                                   QString language)
{
    const RequestGuard guard(this);
    co_await m_slots.acquire();
    if (!guard)
        co_return {};
    // Read before the request, to be returned and stored again if it brings nothing.
    const QList<TrendingItem> saved = savedItems(cacheKey);
    if (isLimited()) {
        m_slots.release();
        co_return saved;
    }
    try {
        const std::optional<QString> apiKey = co_await key();
        if (!guard)
            co_return {};
        if (!apiKey || apiKey->isEmpty()) {
            m_slots.release();
            co_return saved;
        }
        Json trendingQuery{{"language", language.toStdString()}};
        const QString trendingPath =
            QStringLiteral("trending/") + MetadataTypes::mediaWord(type) + QStringLiteral("/week");
        const Json answer = co_await get(trendingPath, *apiKey, std::move(trendingQuery));
        if (!guard)
            co_return {};
        QList<TrendingItem> items;
        for (const Json& result : MetadataDocuments::mapElements(JsonText::member(answer, "results"))) {
            // Counts accepted items, so results that fromTmdb turns away use up none of the 20
            // places.
            if (items.size() >= kTrendingItems)
                break;
            if (auto item = TrendingItem::fromTmdb(result, type))
                items.append(std::move(*item));
        }
        // An answer without usable items does not replace the saved list; it goes on to the
        // failure path below.
        if (!items.isEmpty()) {
            Json data = itemsData(items);
            co_await m_cache->store(cacheKey, std::move(data), kGoodLifetime);
            if (!guard)
                co_return {};
            m_slots.release();
            co_return items;
        }
    } catch (const HttpError& error) {
        // Follows the service's own waiting time, unlike fetchDocument with its fixed minute. A
        // refusal does not drop the key here.
        applyRateLimit(error);
    } catch (...) {
    }
    m_slots.release();
    // The earlier list, possibly empty, is stored again for a minute, so the next unforced call
    // answers from it instead of asking again.
    Json kept = itemsData(saved);
    co_await m_cache->store(cacheKey, std::move(kept), kFailureLifetime);
    co_return saved;
}
