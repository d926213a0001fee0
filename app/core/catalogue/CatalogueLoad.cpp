#include "CatalogueLoad.h"

#include "CatalogueDownloadErrors.h"
#include "CatalogueRowForming.h"
#include "core/database/AppDatabase.h"
#include "core/platform/HeapRelease.h"

template<class ItemRows> struct CatalogueLoad::Group {
    LoadSectionType section;
    const char* categoryAction;
    CategoryType categoryType;
    const char* itemAction;
    QCoro::Task<void> (AppDatabase::*insertCategories)(QList<CategoryResponseModel>);
    QCoro::Task<void> (AppDatabase::*insertItems)(QList<typename ItemRows::Row>);
};

CatalogueLoad::CatalogueLoad(std::shared_ptr<DownloadResources> resources, XtreamCatalogueClient client,
                             CatalogueLoadHooks hooks)
    : m_resources(std::move(resources))
    , m_client(std::move(client))
    , m_hooks(std::move(hooks))
{
}

QCoro::Task<void> CatalogueLoad::run(AppDatabase& transaction, SaveUserItem account)
{
    co_await transaction.clearAllContent();
    co_await loadLive(transaction);
    abortIfCancelled();
    co_await m_hooks.pause();
    co_await loadMovies(transaction);
    abortIfCancelled();
    co_await m_hooks.pause();
    co_await loadSeries(transaction);
    abortIfCancelled();
    co_await m_hooks.pause();
    abortIfCancelled();
    co_await m_contentState.restoreDatabase(transaction, std::move(account));
    // The answers and rows are gone; their pages would otherwise stay with the process.
    releaseFreedHeapLater();
}

void CatalogueLoad::abortIfCancelled() const
{
    if (m_resources->isCancelled())
        throw CatalogueCancelledError();
}

QCoro::Task<void> CatalogueLoad::loadLive(AppDatabase& transaction)
{
    const Group<ChannelRows> live{LoadSectionType::live,
                                  "get_live_categories",
                                  CategoryType::live,
                                  "get_live_streams",
                                  &AppDatabase::insertLiveCategories,
                                  &AppDatabase::insertChannels};
    co_await loadGroup(transaction, live);
}

QCoro::Task<void> CatalogueLoad::loadMovies(AppDatabase& transaction)
{
    const Group<MovieRows> movies{LoadSectionType::movies,
                                  "get_vod_categories",
                                  CategoryType::movie,
                                  "get_vod_streams",
                                  &AppDatabase::insertMovieCategories,
                                  &AppDatabase::insertMovies};
    co_await loadGroup(transaction, movies);
}

QCoro::Task<void> CatalogueLoad::loadSeries(AppDatabase& transaction)
{
    const Group<SeriesRows> series{LoadSectionType::series,
                                   "get_series_categories",
                                   CategoryType::series,
                                   "get_series",
                                   &AppDatabase::insertSeriesCategories,
                                   &AppDatabase::insertSeries};
    co_await loadGroup(transaction, series);
}

template<class ItemRows>
QCoro::Task<void> CatalogueLoad::loadGroup(AppDatabase& transaction, Group<ItemRows> group)
{
    CatalogueGroupTiming timing;
    timing.group = group.section;
    m_hooks.updateSection(group.section, 0, std::nullopt);

    const QString categoryAction = QString::fromLatin1(group.categoryAction);
    const CategoryRows categoryRows(group.categoryType);
    auto categories = co_await m_client.getXtreamList(categoryAction, categoryRows);
    m_hooks.updateSection(group.section, 35, std::nullopt);

    const QString itemAction = QString::fromLatin1(group.itemAction);
    const ItemRows itemRows;
    auto items = co_await m_client.getXtreamList(itemAction, itemRows);
    m_hooks.updateSection(group.section, 80, std::nullopt);

    timing.requestNs = categories.requestNs + items.requestNs;
    timing.parseNs = categories.parseNs + items.parseNs;
    timing.rows = items.rows.size();
    QElapsedTimer clock;
    clock.start();
    co_await (transaction.*group.insertCategories)(std::move(categories.rows));
    co_await (transaction.*group.insertItems)(std::move(items.rows));
    timing.insertNs = clock.nsecsElapsed();

    m_hooks.updateSection(group.section, 100, true);
    if (m_hooks.onGroupTimed)
        m_hooks.onGroupTimed(timing);
}
