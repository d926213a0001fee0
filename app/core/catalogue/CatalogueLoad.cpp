/*
 * Refills the whole catalogue inside a transaction the caller supplies: the old content is
 * cleared, then live, movies and series are loaded one after the other. Each section describes its
 * requests and database methods in a Group, and loadGroup runs the same steps for all three.
 * Progress, pauses and timings go out through the hooks. A failure or a cancel leaves run as an
 * exception; nothing here commits or rolls back.
 */
#include "CatalogueLoad.h"

#include "CatalogueDownloadErrors.h"
#include "CatalogueParts.h"
#include "CatalogueRowForming.h"
#include "core/database/AppDatabase.h"
#include "core/database/SqliteConnection.h"
#include "core/platform/HeapRelease.h"

// What differs between the sections. The row type comes from ItemRows, so a database method for
// another kind of row does not compile. The values are given by position, so their order here
// matters.
template<class ItemRows> struct CatalogueLoad::Group {
    LoadSectionType section;
    const char* categoryAction;
    CategoryType categoryType;
    const char* itemAction;
    QCoro::Task<void> (AppDatabase::*insertCategories)(QList<CategoryResponseModel>);
    QCoro::Task<QList<qint64>> (AppDatabase::*appendItems)(QList<typename ItemRows::Row>);
    // None for a list whose rows are never merged.
    QCoro::Task<void> (AppDatabase::*replaceItems)(QList<std::pair<qint64, typename ItemRows::Row>>);
};

namespace {

// The page cache while the lists are stored, in KiB.
constexpr int kDownloadPageCacheKib = 4096;

// Completes without touching the database when the section has no replace method. The rows are
// taken by value, so they live in this coroutine's own frame while the database works.
template<class Row>
QCoro::Task<void> replaceStored(AppDatabase* transaction,
                                QCoro::Task<void> (AppDatabase::*replace)(QList<std::pair<qint64, Row>>),
                                QList<std::pair<qint64, Row>> rows)
{
    if (replace)
        co_await (transaction->*replace)(std::move(rows));
}

} // namespace

CatalogueLoad::CatalogueLoad(std::shared_ptr<DownloadResources> resources, XtreamCatalogueClient client,
                             CatalogueLoadHooks hooks)
    : m_resources(std::move(resources))
    , m_client(std::move(client))
    , m_hooks(std::move(hooks))
{
}

// The order matters: content is cleared before the first list is stored, and the account's state
// is restored only once all three lists are in.
QCoro::Task<void> CatalogueLoad::run(AppDatabase& transaction, SaveUserItem account)
{
    const HeapBurst burst;
    // The lists only append: each page is written once, so a large cache would only hold written pages.
    co_await transaction.setPageCacheKib(kDownloadPageCacheKib);
    // C++ allows no co_await inside a catch block, so the failure is kept here and rethrown after
    // the page cache size has been set back.
    std::exception_ptr failure;
    try {
        co_await transaction.clearAllContent();
        co_await loadLive(transaction);
        abortIfCancelled();
        co_await m_hooks.pause();
        co_await loadMovies(transaction);
        abortIfCancelled();
        co_await m_hooks.pause();
        co_await loadSeries(transaction);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_await transaction.setPageCacheKib(kListPageCacheKib);
    } else {
        // The first failure is the one the screen reports.
        try {
            co_await transaction.setPageCacheKib(kListPageCacheKib);
        } catch (...) {
        }
        std::rethrow_exception(failure);
    }
    // The cache size is already back, so a cancel can leave directly from here. The check is
    // repeated after the pause because the cancel may arrive during it.
    abortIfCancelled();
    co_await m_hooks.pause();
    abortIfCancelled();
    co_await m_contentState.restoreDatabase(transaction, std::move(account));
    // The answers and rows are gone; their pages would otherwise stay with the process.
    releaseFreedHeapLater();
}

// Throws instead of returning a flag, so a cancel between two lists takes the same way out as a
// failed list, including the reset of the page cache.
void CatalogueLoad::abortIfCancelled() const
{
    if (m_resources->isCancelled())
        throw CatalogueCancelledError();
}

QCoro::Task<void> CatalogueLoad::loadLive(AppDatabase& transaction)
{
    // The null replace method turns the replace step into a no-op for channels.
    const Group<ChannelRows> live{LoadSectionType::live,
                                  "get_live_categories",
                                  CategoryType::live,
                                  "get_live_streams",
                                  &AppDatabase::insertLiveCategories,
                                  &AppDatabase::appendChannels,
                                  nullptr};
    co_await loadGroup(transaction, live);
}

QCoro::Task<void> CatalogueLoad::loadMovies(AppDatabase& transaction)
{
    const Group<MovieRows> movies{LoadSectionType::movies,
                                  "get_vod_categories",
                                  CategoryType::movie,
                                  "get_vod_streams",
                                  &AppDatabase::insertMovieCategories,
                                  &AppDatabase::appendMovies,
                                  &AppDatabase::replaceMovies};
    co_await loadGroup(transaction, movies);
}

QCoro::Task<void> CatalogueLoad::loadSeries(AppDatabase& transaction)
{
    const Group<SeriesRows> series{LoadSectionType::series,
                                   "get_series_categories",
                                   CategoryType::series,
                                   "get_series",
                                   &AppDatabase::insertSeriesCategories,
                                   &AppDatabase::appendSeries,
                                   &AppDatabase::replaceSeries};
    co_await loadGroup(transaction, series);
}

// Both answers are fetched before anything of the section is written, so a failed request leaves
// none of its rows behind. Categories are stored before items. Progress moves through 0, 35, 80
// and 100.
template<class ItemRows>
QCoro::Task<void> CatalogueLoad::loadGroup(AppDatabase& transaction, Group<ItemRows> group)
{
    CatalogueGroupTiming timing;
    timing.group = group.section;
    m_hooks.updateSection(group.section, 0, std::nullopt);

    const QString categoryAction = QString::fromLatin1(group.categoryAction);
    const CategoryRows categoryRows(group.categoryType);
    // The categories come back as formed rows, while the items below come back only as a located
    // answer, to be formed later in parts.
    auto categories = co_await m_client.getXtreamList(categoryAction, categoryRows);
    m_hooks.updateSection(group.section, 35, std::nullopt);

    const QString itemAction = QString::fromLatin1(group.itemAction);
    const auto items = co_await m_client.getXtreamAnswer(itemAction);
    m_hooks.updateSection(group.section, 80, std::nullopt);

    // Taken before the inserts; the clock below starts after both requests, so network time never
    // counts as insert time.
    timing.requestNs = categories.requestNs + items.requestNs;
    QElapsedTimer clock;
    clock.start();
    co_await (transaction.*group.insertCategories)(std::move(categories.rows));
    timing.insertNs = clock.nsecsElapsed();

    // The items are formed and stored a part at a time, so that their rows are never all held at once.
    using Row = typename ItemRows::Row;
    // The lambdas copy this pointer and the method pointers, so they hold no reference to `group`.
    AppDatabase* const target = &transaction;
    const auto append = [target, appendItems = group.appendItems](QList<Row> rows) {
        return (target->*appendItems)(std::move(rows));
    };
    const auto replace = [target, replaceItems = group.replaceItems](QList<std::pair<qint64, Row>> rows) {
        return replaceStored(target, replaceItems, std::move(rows));
    };
    // Named before the co_await: GCC 12 mishandles temporaries inside a co_await expression.
    ItemRows collector;
    const PartsTiming parts =
        co_await storeAnswerInParts(items.answer, std::move(collector), itemAction, append, replace);
    // Only `categories.rows` was moved from, so its timings can still be read. Forming the items
    // counts as parsing and storing them as inserting; `rows` leaves the categories out.
    timing.parseNs = categories.parseNs + items.parseNs + parts.formNs;
    timing.insertNs += parts.storeNs;
    timing.rows = parts.rows;

    // Reached only when everything was stored: an exception skips both the final progress and the
    // timing report.
    m_hooks.updateSection(group.section, 100, true);
    if (m_hooks.onGroupTimed)
        m_hooks.onGroupTimed(timing);
}
