#pragma once

#include "core/metadata/SharedRequests.h"
#include "core/metadata/TrendingTypes.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppDatabase;
class MetadataRepository;
class PreferencesStore;

struct TrendingCatalogStoreOptions {
    PreferencesStore* preferences = nullptr;      // the only copy of every catalogue
    std::shared_ptr<MetadataRepository> metadata; // asked for the weekly lists
    std::function<qint64()> nowMs;                // the system clock when empty
};

// This week's trending movies and series per account and language, matched against the catalogue and
// kept in the preferences store. A kept catalogue is reused for six hours while the catalogue revision
// holds, without any request, query or matching. One instance for the app (AppServices::trending).
class TrendingCatalogStore : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kReuseMs = 6 * 60 * 60 * 1000;
    // Kept besides the catalogue just written.
    static constexpr int kOtherCatalogsKept = 15;

    explicit TrendingCatalogStore(TrendingCatalogStoreOptions options, QObject* parent = nullptr);
    ~TrendingCatalogStore() override;

    // 24 hexadecimal digits for one server origin and user name; empty when either is blank.
    static QString accountKey(const QString& serverAddress, const QString& userName);
    // The preference key of one account's catalogue in one language.
    static QString key(const QString& accountKey, const QString& language);

    // The stored catalogue; of an older catalogue revision without local ids; empty on any problem.
    QCoro::Task<TrendingCatalog> cached(QString accountKey, QString language);
    // A recent stored catalogue, else a fresh one matched against `database` and stored; `force` skips
    // the reuse and asks the service afresh. Never fails: a failure answers what cached() does. Calls
    // for one account and language while one runs share it.
    QCoro::Task<TrendingCatalog> prepare(QString accountKey, std::shared_ptr<AppDatabase> database,
                                         bool force, QString language);

private:
    QCoro::Task<TrendingCatalog> prepareOrCached(QString accountKey, std::shared_ptr<AppDatabase> database,
                                                 bool force, QString language);
    QCoro::Task<TrendingCatalog> build(std::shared_ptr<AppDatabase> database, QString accountKey,
                                       QString language, bool force);
    QCoro::Task<void> prune(QString keptKey);
    QString revision() const;
    qint64 now() const { return m_now(); }

    PreferencesStore* m_preferences;
    std::shared_ptr<MetadataRepository> m_metadata;
    std::function<qint64()> m_now;
    SharedRequests<TrendingCatalog> m_preparations;
};
