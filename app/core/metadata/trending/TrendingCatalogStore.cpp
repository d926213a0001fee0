/*
 * Builds the trending lists of one account and language by combining titles from the metadata
 * repository with local ids found in the catalogue database, and keeps the result as JSON text in
 * the preferences. A call to prepare() passes through the shared m_preparations to
 * prepareOrCached(), which runs build() and turns an exception into whatever cached() can read.
 * build() takes the revision first and compares it again before writing, so a stored catalogue
 * carries the revision its ids were matched under. After a wait the coroutines test a RequestGuard
 * before they use members again.
 */
#include "TrendingCatalogStore.h"

#include "CatalogueMatching.h"
#include "CatalogueTitleRows.h"
#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/metadata/MetadataRepository.h"
#include "core/platform/PreferencesStore.h"
#include "core/settings/PreferenceTable.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrl>

using Json = nlohmann::ordered_json;

namespace {

// Used while the preferences hold no revision, so catalogues saved in that state still compare
// equal and can be reused.
const QString kLegacyRevision = QStringLiteral("legacy");

// Scheme, host and a port other than the scheme's default; none when the text has no authority.
std::optional<QString> originOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // The scheme's own port is left out below, so an http address with :80 and one without a port
    // give the same origin, while :8080 stays in the text. Another scheme gets -1, which keeps
    // whatever port it names.
    const int defaultPort = scheme == QLatin1String("http")    ? 80
                            : scheme == QLatin1String("https") ? 443
                                                               : -1;
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    if (url.port() != -1 && url.port() != defaultPort)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// The same titles without local ids, revision or save time: shown, never reused.
TrendingCatalog withoutLocalIds(TrendingCatalog catalog)
{
    for (QList<TrendingEntry>* list : {&catalog.movies, &catalog.series}) {
        for (TrendingEntry& entry : *list)
            entry.localId.reset();
    }
    // With no revision and a save time of 0 the copy fails the reuse test in build(), so its
    // titles can be shown while a new match is still due.
    catalog.revision.clear();
    catalog.savedAt = 0;
    return catalog;
}

QList<TrendingItem> itemsOf(const QList<TrendingEntry>& entries)
{
    QList<TrendingItem> items;
    for (const TrendingEntry& entry : entries)
        items.append(entry.item);
    return items;
}

Json itemsJson(const QList<TrendingItem>& items)
{
    Json list = Json::array();
    for (const TrendingItem& item : items)
        list.push_back(item.toJson());
    return list;
}

} // namespace

TrendingCatalogStore::TrendingCatalogStore(TrendingCatalogStoreOptions options, QObject* parent)
    : QObject(parent)
    , m_preferences(options.preferences)
    , m_metadata(std::move(options.metadata))
    , m_now(options.nowMs ? std::move(options.nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_preparations(this)
{
}

TrendingCatalogStore::~TrendingCatalogStore() = default;

QString TrendingCatalogStore::accountKey(const QString& serverAddress, const QString& userName)
{
    const QString address = serverAddress.trimmed();
    const QString user = userName.trimmed();
    if (address.isEmpty() || user.isEmpty())
        return {};
    // A bare host is read as http, so typing that scheme or leaving it out gives one key. If no
    // origin can be read, the trimmed address without its final slashes is hashed instead.
    const QString text =
        address.contains(QStringLiteral("://")) ? address : QStringLiteral("http://") + address;
    const QString origin = originOf(text).value_or(withoutTrailingSlashes(address));
    const QByteArray hashed = (origin.toLower() + QLatin1Char('|') + user.toLower()).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex().left(24));
}

QString TrendingCatalogStore::key(const QString& accountKey, const QString& language)
{
    return QString(MetadataPreferenceKeys::kTrendingCatalogPrefix) + accountKey + QLatin1Char('|') + language;
}

QString TrendingCatalogStore::revision() const
{
    return m_preferences->getString(AccountPreferenceKeys::kContentCatalogRevision).value_or(kLegacyRevision);
}

QCoro::Task<TrendingCatalog> TrendingCatalogStore::cached(QString accountKey, QString language)
{
    if (accountKey.isEmpty())
        co_return TrendingCatalog{};
    try {
        const std::optional<QString> text = m_preferences->getString(key(accountKey, language));
        if (!text)
            co_return TrendingCatalog{};
        // With exceptions switched off, text that is not JSON parses to a discarded value, which
        // is no object and so ends as an empty catalogue.
        const Json object = Json::parse(text->toStdString(), nullptr, false);
        if (!object.is_object())
            co_return TrendingCatalog{};
        TrendingCatalog catalog = TrendingCatalog::fromJson(object);
        if (catalog.revision == revision())
            co_return catalog;
        co_return withoutLocalIds(std::move(catalog));
    } catch (...) {
        co_return TrendingCatalog{};
    }
}

QCoro::Task<TrendingCatalog> TrendingCatalogStore::prepare(QString accountKey,
                                                           std::shared_ptr<AppDatabase> database, bool force,
                                                           QString language)
{
    if (accountKey.isEmpty())
        co_return TrendingCatalog{};
    // The key leaves out force, so a forced call that arrives during an unforced run gets that
    // run's answer.
    const QString preferenceKey = key(accountKey, language);
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    std::function<QCoro::Task<TrendingCatalog>()> start = [=, this] {
        return prepareOrCached(accountKey, database, force, language);
    };
    co_return co_await m_preparations.join(preferenceKey, std::move(start));
}

QCoro::Task<TrendingCatalog> TrendingCatalogStore::prepareOrCached(QString accountKey,
                                                                   std::shared_ptr<AppDatabase> database,
                                                                   bool force, QString language)
{
    const RequestGuard guard(this);
    try {
        co_return co_await build(std::move(database), accountKey, language, force);
    } catch (...) {
    }
    if (!guard)
        co_return TrendingCatalog{};
    // Awaited after the try block because C++ allows no co_await inside a handler.
    co_return co_await cached(accountKey, language);
}

QCoro::Task<TrendingCatalog> TrendingCatalogStore::build(std::shared_ptr<AppDatabase> database,
                                                         QString accountKey, QString language, bool force)
{
    const RequestGuard guard(this);
    const QString startRevision = revision();
    TrendingCatalog previous = co_await cached(accountKey, language);
    if (!guard)
        co_return previous;
    // Both kinds must hold titles, else a half-filled catalogue would be kept for the whole
    // period. The age test is strict: at 21,599,999 ms the catalogue is reused, at 21,600,000 ms
    // it is rebuilt.
    if (!force && !previous.movies.isEmpty() && !previous.series.isEmpty() &&
        previous.revision == startRevision && now() - previous.savedAt < kReuseMs)
        co_return previous;

    // A local owner keeps the repository alive through the waits even if this store is destroyed
    // meanwhile.
    const std::shared_ptr<MetadataRepository> metadata = m_metadata;
    auto movieRequest = metadata->trending(MetadataType::Movie, language, force);
    auto seriesRequest = metadata->trending(MetadataType::Series, language, force);
    QList<TrendingItem> movies = co_await std::move(movieRequest);
    QList<TrendingItem> series = co_await std::move(seriesRequest);
    if (!guard)
        co_return previous;
    // An empty answer for one kind keeps that kind's titles.
    if (movies.isEmpty())
        movies = itemsOf(previous.movies);
    if (series.isEmpty())
        series = itemsOf(previous.series);
    // With nothing to match, the earlier catalogue goes back unwritten with its old save time, so
    // an empty answer does not extend its reuse.
    if (movies.isEmpty() && series.isEmpty())
        co_return previous;

    std::shared_ptr<const CatalogueTitleRows> rows = co_await readCatalogueTitleRows(database);
    if (!guard)
        co_return previous;
    // The lists are turned into JSON before the worker starts, so the lambda owns all it reads and
    // touches nothing of this store.
    auto match = [rows = std::move(rows), movies = itemsJson(movies), series = itemsJson(series)]() mutable {
        // The rows are released here, off the UI thread.
        const std::shared_ptr<const CatalogueTitleRows> catalogue = std::move(rows);
        return CatalogueMatching::matchTrendingCatalog(movies, series, catalogue->movies, catalogue->series);
    };
    Json matched = co_await runInBackground(std::move(match));
    if (!guard)
        co_return previous;
    matched["revision"] = startRevision.toStdString();
    matched["savedAt"] = now();
    const TrendingCatalog fresh = TrendingCatalog::fromJson(matched);

    // A catalogue reloaded while matching makes the local ids stale: keep the stored one.
    if (revision() != startRevision)
        co_return previous;
    const QString preferenceKey = key(accountKey, language);
    co_await m_preferences->setString(preferenceKey, QString::fromStdString(fresh.toJson().dump()));
    if (!guard)
        co_return fresh;
    // The new catalogue is already stored here, so a failure while pruning costs only the
    // clean-up: prepareOrCached() then reads the catalogue back.
    co_await prune(preferenceKey);
    co_return fresh;
}

QCoro::Task<void> TrendingCatalogStore::prune(QString keptKey)
{
    const RequestGuard guard(this);
    QStringList others;
    for (const QString& stored : m_preferences->keys()) {
        if (stored.startsWith(MetadataPreferenceKeys::kTrendingCatalogPrefix) && stored != keptKey)
            others.append(stored);
    }
    // Counting starts past the keys that stay: with 18 other catalogues, those at 15, 16 and 17
    // are removed, and with 15 or fewer none.
    for (qsizetype i = kOtherCatalogsKept; i < others.size(); ++i) {
        co_await m_preferences->remove(others.at(i));
        if (!guard)
            co_return;
    }
}
