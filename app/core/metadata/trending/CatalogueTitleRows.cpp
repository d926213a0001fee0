#include "CatalogueTitleRows.h"

#include "core/async/BackgroundWorker.h"
#include "core/database/AppDatabase.h"

namespace {

const QString kMovieRows = QStringLiteral("SELECT name, stream_id AS content_id FROM movies");
const QString kSeriesRows = QStringLiteral("SELECT name, series_id AS content_id FROM series");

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

CatalogueTitleIndex indexOf(const QList<QVariantMap>& rows)
{
    CatalogueTitleIndex index;
    index.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        const QVariant name = row.value(QStringLiteral("name"));
        const QVariant id = row.value(QStringLiteral("content_id"));
        index.add(name.typeId() == QMetaType::QString ? name.toString() : QString(),
                  id.isNull() ? QString() : id.toString());
    }
    return index;
}

} // namespace

QCoro::Task<std::shared_ptr<const CatalogueTitleRows>>
readCatalogueTitleRows(std::shared_ptr<AppDatabase> database)
{
    std::exception_ptr error;
    auto movies = settled(database->selectRows(kMovieRows), &error);
    auto series = settled(database->selectRows(kSeriesRows), &error);
    QList<QVariantMap> movieRows = co_await std::move(movies);
    QList<QVariantMap> seriesRows = co_await std::move(series);
    if (error)
        std::rethrow_exception(error);
    auto reduce = [movieRows = std::move(movieRows), seriesRows = std::move(seriesRows)]() mutable {
        // Moved into locals so the row maps are freed on the worker.
        const QList<QVariantMap> movieList = std::move(movieRows);
        const QList<QVariantMap> seriesList = std::move(seriesRows);
        auto rows = std::make_shared<CatalogueTitleRows>();
        rows->movies = indexOf(movieList);
        rows->series = indexOf(seriesList);
        return std::shared_ptr<const CatalogueTitleRows>(std::move(rows));
    };
    co_return co_await runInBackground(std::move(reduce));
}
