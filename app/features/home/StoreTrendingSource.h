#pragma once

#include "TrendingCatalogSource.h"

#include <memory>

class TrendingCatalogStore;
struct TrendingCatalog;

// The home screen's trending source over the app's trending store.
class StoreTrendingSource : public TrendingCatalogSource {
public:
    explicit StoreTrendingSource(std::shared_ptr<TrendingCatalogStore> store);

    QString accountKey(const QString& origin, const QString& userName) const override;
    QCoro::Task<HomeTrendingCatalog> cached(QString key, QString localeTag) override;
    QCoro::Task<HomeTrendingCatalog> prepare(QString key, std::shared_ptr<AppDatabase> database, bool force,
                                             QString localeTag) override;

    // The store's catalogue as the home rails show it.
    static HomeTrendingCatalog homeCatalogOf(const TrendingCatalog& catalog);

private:
    std::shared_ptr<TrendingCatalogStore> m_store;
};
