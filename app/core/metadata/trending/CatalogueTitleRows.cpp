#include "CatalogueTitleRows.h"

#include "core/async/BackgroundWorker.h"
#include "core/database/AppDatabase.h"

#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

const QString kMovieRows = QStringLiteral("SELECT name, stream_id AS content_id FROM movies");
const QString kSeriesRows = QStringLiteral("SELECT name, series_id AS content_id FROM series");
// Fewer rows than this are cleaned on one thread: starting another costs more than it saves.
constexpr qsizetype kRowsPerThread = 20000;

// Awaits a query, keeping its failure for later, so both queries issued together are awaited.
QCoro::Task<QList<QVariantMap>> settled(QCoro::Task<QList<QVariantMap>> query, std::exception_ptr* error)
{
    try {
        co_return co_await std::move(query);
    } catch (...) {
        if (!*error)
            *error = std::current_exception();
        co_return {};
    }
}

CatalogueTitleIndex::Row rowOf(const QVariantMap& row)
{
    const QVariant name = row.value(QStringLiteral("name"));
    const QVariant id = row.value(QStringLiteral("content_id"));
    return CatalogueTitleIndex::rowOf(name.typeId() == QMetaType::QString ? name.toString() : QString(),
                                      id.isNull() ? QString() : id.toString());
}

// Names are cleaned on a few threads, slice by slice; rows are added in their order after.
CatalogueTitleIndex indexOf(const QList<QVariantMap>& rows)
{
    std::vector<CatalogueTitleIndex::Row> cleaned(std::size_t(rows.size()));
    const qsizetype threads =
        std::clamp<qsizetype>(rows.size() / kRowsPerThread, 1, std::max(1, QThread::idealThreadCount()));
    const qsizetype slice = (rows.size() + threads - 1) / threads;
    const auto clean = [&](qsizetype from) {
        const qsizetype to = std::min(rows.size(), from + slice);
        for (qsizetype i = from; i < to; ++i)
            cleaned[std::size_t(i)] = rowOf(rows.at(i));
    };
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(clean, t * slice);
    clean(0);
    for (std::thread& helper : helpers)
        helper.join();

    CatalogueTitleIndex index;
    index.reserve(rows.size());
    for (CatalogueTitleIndex::Row& row : cleaned)
        index.add(std::move(row));
    return index;
}

QCoro::Task<CatalogueTitleIndex> indexedOnWorker(QList<QVariantMap> rows)
{
    // Named before the co_await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    auto index = [rows = std::move(rows)]() mutable {
        // Moved into a local so the row maps are freed on the worker.
        const QList<QVariantMap> list = std::move(rows);
        return indexOf(list);
    };
    co_return co_await runInBackground(std::move(index));
}

} // namespace

QCoro::Task<std::shared_ptr<const CatalogueTitleRows>>
readCatalogueTitleRows(std::shared_ptr<AppDatabase> database)
{
    std::exception_ptr error;
    auto movies = settled(database->selectRows(kMovieRows), &error);
    auto series = settled(database->selectRows(kSeriesRows), &error);
    // The movie rows are indexed while the series query runs, and both kinds at once.
    auto movieIndex = indexedOnWorker(co_await std::move(movies));
    auto seriesIndex = indexedOnWorker(co_await std::move(series));
    auto rows = std::make_shared<CatalogueTitleRows>();
    rows->movies = co_await std::move(movieIndex);
    rows->series = co_await std::move(seriesIndex);
    if (error)
        std::rethrow_exception(error);
    co_return std::shared_ptr<const CatalogueTitleRows>(std::move(rows));
}
