/*
 * Passes the home screen's trending requests on to the app's store and converts each returned
 * catalogue into the home's own types. It keeps nothing but the shared store.
 */
#include "StoreTrendingSource.h"

#include "core/metadata/trending/TrendingCatalogStore.h"

namespace {

QList<HomeTrendingEntry> entriesOf(const QList<TrendingEntry>& entries)
{
    QList<HomeTrendingEntry> out;
    out.reserve(entries.size());
    for (const TrendingEntry& entry : entries) {
        const TrendingItem& item = entry.item;
        // Any type other than Series becomes a movie, and the poster is used only when the
        // backdrop holds no value at all.
        out.append(HomeTrendingEntry{.id = QString::number(item.id),
                                     .kind = item.type == MetadataType::Series
                                                 ? HomeTrendingEntry::Kind::Series
                                                 : HomeTrendingEntry::Kind::Movie,
                                     .title = item.title,
                                     .imageUrl = item.backdrop.value_or(item.poster.value_or(QString())),
                                     .rating = item.rating,
                                     .localId = entry.localId});
    }
    return out;
}

} // namespace

StoreTrendingSource::StoreTrendingSource(std::shared_ptr<TrendingCatalogStore> store)
    : m_store(std::move(store))
{
}

QString StoreTrendingSource::accountKey(const QString& origin, const QString& userName) const
{
    return TrendingCatalogStore::accountKey(origin, userName);
}

QCoro::Task<HomeTrendingCatalog> StoreTrendingSource::cached(QString key, QString localeTag)
{
    // The local copy keeps the store alive during the wait even if this source is destroyed
    // meanwhile; afterwards only a static method runs, so no member is needed.
    const std::shared_ptr<TrendingCatalogStore> store = m_store;
    co_return homeCatalogOf(co_await store->cached(key, localeTag));
}

QCoro::Task<HomeTrendingCatalog> StoreTrendingSource::prepare(QString key,
                                                              std::shared_ptr<AppDatabase> database,
                                                              bool force, QString localeTag)
{
    const std::shared_ptr<TrendingCatalogStore> store = m_store;
    co_return homeCatalogOf(co_await store->prepare(key, std::move(database), force, localeTag));
}

HomeTrendingCatalog StoreTrendingSource::homeCatalogOf(const TrendingCatalog& catalog)
{
    // Filled by position, so the order must match the fields of HomeTrendingCatalog; movies and
    // series have the same type, and swapping them would still compile.
    return {entriesOf(catalog.movies), entriesOf(catalog.series), catalog.revision, catalog.savedAt};
}
