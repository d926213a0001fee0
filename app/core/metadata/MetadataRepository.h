#pragma once

#include "DownloadSlots.h"
#include "MetadataCache.h"
#include "MetadataDetails.h"
#include "MetadataType.h"
#include "SharedRequests.h"
#include "TrendingTypes.h"
#include "core/network/http/HttpOptions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HttpClient;
class HttpError;
class PreferencesStore;

using MetadataKeySource = std::function<QCoro::Task<std::optional<QString>>()>;

struct MetadataRepositoryOptions {
    PreferencesStore* preferences = nullptr; // holds the persisted cache
    MetadataKeySource keySource;             // MetadataCredentials::load when empty
    std::optional<QString> baseUrl;          // the build's when none
    std::function<qint64()> nowMs;           // the system clock when empty
    HttpTimeouts timeouts{std::chrono::seconds(6), std::nullopt, std::chrono::seconds(10)};
};

// The one client of the metadata service (TMDB API version 3). It turns provider titles into reduced
// details documents and serves season, person, discovery and weekly trending documents. At most three
// operations hold a request slot; callers asking for the same thing at once share one request; refusals
// and rate limits back off; the persisted cache answers whenever the service cannot be asked. Every
// operation ends with a value: failures are neither thrown, logged nor shown.
class MetadataRepository : public QObject {
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;
    static constexpr int kRequestSlots = 3;

    explicit MetadataRepository(MetadataRepositoryOptions options, QObject* parent = nullptr);
    ~MetadataRepository() override;

    QCoro::Task<std::optional<MetadataDetails>> resolve(MetadataType type, QString title, QString language);
    // Whatever the cache holds for the title, however old.
    QCoro::Task<std::optional<MetadataDetails>> cached(MetadataType type, QString title, QString language);
    static QString keyFor(MetadataType type, const QString& title, const QString& language);

    QCoro::Task<std::vector<Json>> season(qint64 seriesId, int seasonNumber, QString language);
    QCoro::Task<std::optional<Json>> person(qint64 personId, QString language);
    QCoro::Task<std::optional<Json>> discoverGenres(MetadataType type, QList<int> genreIds, int page,
                                                    QString language);
    QCoro::Task<QList<TrendingItem>> cachedGenreCandidates(MetadataType type, int genreId);
    QCoro::Task<QList<TrendingItem>> trending(MetadataType type, QString language, bool force = false);

    static QString documentKey(const QString& path, const QString& language, const Json& query);

    int activeRequests() const { return m_slots.used(); }
    MetadataCache& cache() { return *m_cache; }

private:
    using Transform = Json (*)(const Json&);

    // The answer's object, passed through `reduce` when given; a large answer is read off the UI thread.
    QCoro::Task<Json> get(QString path, QString apiKey, Json query, Transform reduce = nullptr);
    QCoro::Task<std::optional<QString>> key();
    QCoro::Task<std::optional<QString>> loadKey();
    QCoro::Task<std::optional<MetadataDetails>> fetch(QString key, MetadataType type, QString title,
                                                      QString language);
    QCoro::Task<void> rememberFailure(QString key);
    QCoro::Task<std::optional<Json>> document(QString path, QString language, Transform transform,
                                              Json query = Json::object());
    QCoro::Task<std::optional<Json>> fetchDocument(QString key, QString path, QString language,
                                                   Transform transform, Json query);
    QCoro::Task<QList<TrendingItem>> fetchTrending(QString key, MetadataType type, QString language);
    QList<TrendingItem> savedItems(const QString& key) const;
    static Json itemsData(const QList<TrendingItem>& items);
    std::optional<MetadataDetails> storedDetails(const QString& key) const;

    bool isLimited() const;
    void limitFor(std::chrono::seconds wait);
    // The 429 rule of details and trending requests: the service's retry-after, kept within bounds.
    void applyRateLimit(const HttpError& error);
    qint64 now() const { return m_now(); }

    std::shared_ptr<HttpClient> m_http;
    MetadataKeySource m_keySource;
    QString m_baseUrl;
    std::function<qint64()> m_now;
    std::unique_ptr<MetadataCache> m_cache;
    DownloadSlots m_slots;
    SharedRequests<std::optional<MetadataDetails>> m_inFlightDetails;
    SharedRequests<QList<TrendingItem>> m_inFlightTrending;
    SharedRequests<std::optional<Json>> m_inFlightDocuments;
    SharedRequests<std::optional<QString>> m_keyLoad;
    std::optional<QString> m_apiKey;
    std::optional<qint64> m_keyRetryAt;   // ms since the epoch
    std::optional<qint64> m_limitedUntil; // ms since the epoch
};
