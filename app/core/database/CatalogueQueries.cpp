// The catalogue's reads, marks, bulk inserts and clean-ups: the SQL runs on the worker, together with
// the duplicate removal and rating order (TitleLists), so large lists are never walked on the UI thread.

#include "AppDatabase.h"

#include "AppDatabaseRun.h"
#include "BoundTexts.h"
#include "CatalogueCompanions.h"
#include "CatalogueListRules.h"
#include "RowFields.h"
#include "TitleLists.h"

#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace CatalogueListRules;
using RowFields::bind;
using RowFields::RowReader;
using RowFields::selectColumnsSql;

namespace {

// How a SELECT of all of a table's columns is read.
struct ReadOptions {
    // The statement's LIMIT, when it has one.
    std::optional<qsizetype> limit;
};

// Ids are never reused and rows are only deleted all at once, so the span of ids bounds a table's rows,
// usually exactly. Reading into a list reserved up front spares a 100,000-row list its regrowth, which
// costs more than the reading itself.
template<class Table> qsizetype rowIdSpan(SqliteConnection& connection)
{
    constexpr qint64 largestReservation = 4'000'000;
    SqliteStatement statement = connection.prepare(
        QStringLiteral("SELECT (SELECT max(\"id\") FROM %1) - (SELECT min(\"id\") FROM %1) + 1;")
            .arg(quoted(Table::name)));
    if (!statement.step() || statement.isNull(0))
        return 0;
    return qsizetype(std::clamp<qint64>(statement.integer(0), 0, largestReservation));
}

// The rows of a SELECT of all of a table's columns, the arguments bound in order.
template<class Table, class... Arguments>
QList<typename Table::Row> readRows(SqliteConnection& connection, const QString& sql,
                                    const ReadOptions& options, const Arguments&... arguments)
{
    QList<typename Table::Row> rows;
    rows.reserve(options.limit ? *options.limit : rowIdSpan<Table>(connection));
    SqliteStatement statement = connection.prepare(sql);
    int index = 0;
    (bind(statement, ++index, arguments), ...);
    const RowReader<Table> reader(statement);
    if (options.limit) {
        while (statement.step())
            rows.append(reader.read(statement));
    } else {
        // Whole lists share their text blocks; a row or a page of a few rows that may be kept alone does not.
        SharedTexts texts(rows.capacity() * SharedTexts::rowCharacters);
        while (statement.step())
            reader.readInto(statement, rows.emplace_back(), &texts);
    }
    if (rows.capacity() - rows.size() > 1024)
        rows.squeeze();
    return rows;
}

template<class Table>
QString selectSql(const QString& where, const QString& orderBy, const QString& limit = {})
{
    QString sql = selectColumnsSql<Table>();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    if (!limit.isEmpty())
        sql += QStringLiteral(" LIMIT ") + limit;
    return sql + QLatin1Char(';');
}

const QString whereCategory = QStringLiteral("\"category_id\" = ?");
const QString whereFavourite = QStringLiteral("\"is_favourite\" = 1");
const QString whereWatched = QStringLiteral("\"is_watched\" = 1");
const QString idAscending = QStringLiteral("\"id\" ASC");
const SqlOrder lastModifiedDescending{"last_modified", true};
const QString onePage = QString::number(FirstTitles<Movy>::pageSize) + QStringLiteral(" OFFSET ?");

// A SELECT of all of a table's columns with at most one text argument, as work for the worker.
template<class Table>
auto rowsOf(QString sql, ReadOptions options = {}, std::optional<QString> argument = std::nullopt)
{
    return [sql = std::move(sql), options, argument = std::move(argument)](SqliteConnection& connection) {
        return argument ? readRows<Table>(connection, sql, options, *argument)
                        : readRows<Table>(connection, sql, options);
    };
}

// A list of titles of a table, as work for the worker.
template<class Table> auto titlesOf(TitleListQuery query)
{
    return [query = std::move(query)](SqliteConnection& connection) {
        return readTitleList<Table>(connection, query);
    };
}

// Movies of a selection in a sort's order, one per title.
auto sortedMovies(const QString& where, std::optional<QString> argument, MovieSortType sort)
{
    return titlesOf<MoviesTable>({where, std::move(argument), movieSqlOrder(sort),
                                  isRatingOrder(sort) ? std::optional(sort) : std::nullopt});
}

// Series of a selection, one per title.
auto uniqueSeries(const QString& where, std::optional<QString> argument, SqlOrder order)
{
    return titlesOf<SeriesTable>({where, std::move(argument), order, std::nullopt});
}

// The first row of a table whose id column equals the argument, or none.
template<class Table> auto firstRow(std::string_view column, QString argument)
{
    const QString where = quoted(column) + QStringLiteral(" = ?");
    return [read = rowsOf<Table>(selectSql<Table>(where, QString(), QStringLiteral("1")), {1},
                                 std::move(argument))](SqliteConnection& connection) {
        QList<typename Table::Row> rows = read(connection);
        return rows.isEmpty() ? std::nullopt : std::optional<typename Table::Row>(std::move(rows.first()));
    };
}

// Sets a companion's present slots on every row whose `column` equals the value; no condition updates
// every row.
template<class Companion>
void update(SqliteConnection& connection, const Companion& companion, std::string_view column = {},
            const QString& value = {})
{
    SqliteStatement statement = connection.prepare(RowFields::updateSql(companion, column));
    const int bound = RowFields::bindPresent(statement, companion);
    if (!column.empty())
        statement.bindText(bound + 1, value);
    statement.execute();
}

template<class Companion> auto updateWhere(Companion companion, std::string_view column, QString value)
{
    return [companion = std::move(companion), column, value = std::move(value)](
               SqliteConnection& connection) { update(connection, companion, column, value); };
}

// The insert form of a provider model: the columns a download fills.
const QString& storedValue(const QString& value)
{
    return value;
}

qint64 storedValue(qint64 value)
{
    return value;
}

QString storedValue(CategoryType kind)
{
    return categoryTypeName(kind);
}

MoviesCompanion toCompanion(const MovieResponseModel& model)
{
    MoviesCompanion companion;
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_MODEL_STORE)
    return companion;
}

SeriesCompanion toCompanion(const SeriesResponseModel& model)
{
    SeriesCompanion companion;
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_MODEL_STORE)
    return companion;
}

ChannelsCompanion toCompanion(const ChannelResponseModel& model)
{
    ChannelsCompanion companion;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_STORE)
    return companion;
}

ChannelCategoriesCompanion toCompanion(const CategoryResponseModel& model)
{
    ChannelCategoriesCompanion companion;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_STORE)
    return companion;
}

// A value of a batch of rows: texts go into the batch's own blocks and are bound from there.
void bindBatchValue(SqliteStatement& statement, int index, qint64 value, BoundTexts&)
{
    statement.bindInteger(index, value);
}

void bindBatchValue(SqliteStatement& statement, int index, const QString& value, BoundTexts& texts)
{
    statement.bindKeptText(index, texts.add(value));
}

// The insert form's values bound straight from the model, from parameter first + 1 on, in the order of
// its insert statement; gives the number bound. A bulk insert makes no companion per row.
#define CATALOGUE_MODEL_BIND(column, field, type, sqlType, sqlDefault, constraint, source)                   \
    CATALOGUE_IF_DOWNLOADED(source, bindBatchValue(statement, ++index, storedValue(model.field), texts);)

int bindStored(SqliteStatement& statement, const MovieResponseModel& model, int first, BoundTexts& texts)
{
    int index = first;
    CATALOGUE_MOVIES_COLUMNS(CATALOGUE_MODEL_BIND)
    return index - first;
}

int bindStored(SqliteStatement& statement, const SeriesResponseModel& model, int first, BoundTexts& texts)
{
    int index = first;
    CATALOGUE_SERIES_COLUMNS(CATALOGUE_MODEL_BIND)
    return index - first;
}

int bindStored(SqliteStatement& statement, const ChannelResponseModel& model, int first, BoundTexts& texts)
{
    int index = first;
    CATALOGUE_CHANNELS_COLUMNS(CATALOGUE_MODEL_BIND)
    return index - first;
}

int bindStored(SqliteStatement& statement, const CategoryResponseModel& model, int first, BoundTexts& texts)
{
    int index = first;
    CATALOGUE_CHANNEL_CATEGORIES_COLUMNS(CATALOGUE_MODEL_BIND)
    return index - first;
}

#undef CATALOGUE_MODEL_BIND

// Rows go in groups of one statement each: SQLite's fixed work per statement (the id sequence above all)
// is paid once per group. Every model of a kind fills the same columns, so one statement text serves
// every full group. The ids the rows got are added to `ids` when given; a statement's rows get
// consecutive ids.
constexpr qsizetype kRowsPerInsert = 64;

template<class Model>
void insertEach(SqliteConnection& connection, const QList<Model>& models, QList<qint64>* ids = nullptr)
{
    if (models.isEmpty())
        return;
    const auto columns = toCompanion(models.constFirst());
    BoundTexts texts;                    // of the group being stored; outlives the statements bound to it
    std::optional<SqliteStatement> full; // for every group of kRowsPerInsert rows
    if (ids)
        ids->reserve(ids->size() + models.size());
    for (qsizetype first = 0; first < models.size(); first += kRowsPerInsert) {
        const qsizetype rows = std::min(kRowsPerInsert, models.size() - first);
        std::optional<SqliteStatement> last;
        SqliteStatement* target = nullptr;
        if (rows == kRowsPerInsert) {
            if (!full)
                full.emplace(connection.prepare(RowFields::insertSql(columns, rows)));
            target = &*full;
        } else {
            last.emplace(connection.prepare(RowFields::insertSql(columns, rows)));
            target = &*last;
        }
        int bound = 0;
        for (qsizetype row = first; row < first + rows; ++row)
            bound += bindStored(*target, models.at(row), bound, texts);
        target->execute();
        target->reset();
        texts.clear();
        if (ids) {
            const qint64 lastId = connection.lastInsertRowId();
            for (qint64 id = lastId - rows + 1; id <= lastId; ++id)
                ids->append(id);
        }
    }
}

// Rows stored a part at a time were formed on pool threads: they are freed on one too, so the worker
// goes on to the next part instead of handing every text back to the allocator.
template<class Model> void freeOnPool(QList<Model> rows)
{
    QThreadPool::globalInstance()->start([rows = std::move(rows)]() mutable { rows = QList<Model>(); });
}

template<class Model> auto appendEach(QList<Model> models)
{
    return [models = std::move(models)](SqliteConnection& connection) mutable {
        QList<qint64> ids;
        connection.atomically([&] { insertEach(connection, models, &ids); });
        freeOnPool(std::move(models));
        return ids;
    };
}

// The insert form's columns of each row given by id.
template<class Model> auto replaceEach(QList<std::pair<qint64, Model>> models)
{
    return [models = std::move(models)](SqliteConnection& connection) {
        connection.atomically([&] {
            for (const auto& [id, model] : models) {
                const auto companion = toCompanion(model);
                SqliteStatement statement = connection.prepare(RowFields::updateSql(companion, "id"));
                const int bound = RowFields::bindPresent(statement, companion);
                statement.bindInteger(bound + 1, id);
                statement.execute();
            }
        });
    };
}

} // namespace

template<class Table>
QCoro::Task<QList<typename Table::Row>> AppDatabase::firstTitles(std::shared_ptr<DatabaseWorker> worker,
                                                                 quint64 scope, QString orderBy)
{
    using Row = typename Table::Row;
    const QString sql = selectSql<Table>(QString(), orderBy, onePage);
    FirstTitles<Row> titles;
    while (titles.wantsMore()) {
        auto readPage = [sql, offset = titles.offset()](SqliteConnection& connection) {
            return readRows<Table>(connection, sql, {FirstTitles<Row>::pageSize}, offset);
        };
        titles.take(co_await runOn(worker, scope, std::move(readPage)));
    }
    co_return titles.rows();
}

// Movies

QCoro::Task<QList<Movy>> AppDatabase::getAllMovies()
{
    return getAllMoviesSorted(MovieSortType::newestFirst);
}

QCoro::Task<QList<Movy>> AppDatabase::getAllMoviesSorted(MovieSortType sort)
{
    return run(sortedMovies(QString(), std::nullopt, sort));
}

QCoro::Task<QList<Movy>> AppDatabase::getMoviesByCategoryIdSorted(QString categoryId, MovieSortType sort)
{
    return run(sortedMovies(whereCategory, std::move(categoryId), sort));
}

QCoro::Task<QList<Movy>> AppDatabase::getFavouriteMovies()
{
    return getFavouriteMoviesSorted(MovieSortType::newestFirst);
}

QCoro::Task<QList<Movy>> AppDatabase::getFavouriteMoviesSorted(MovieSortType sort)
{
    return run(sortedMovies(whereFavourite, std::nullopt, sort));
}

QCoro::Task<QList<Movy>> AppDatabase::getWatchedMovies()
{
    return getWatchedMoviesSorted(MovieSortType::newestFirst);
}

QCoro::Task<QList<Movy>> AppDatabase::getWatchedMoviesSorted(MovieSortType sort)
{
    return run(sortedMovies(whereWatched, std::nullopt, sort));
}

QCoro::Task<QList<Movy>> AppDatabase::getNewMovies()
{
    return firstTitles<MoviesTable>(m_worker, m_scope, movieDbSortTerm(MovieSortType::newestFirst));
}

namespace {

// The condition of a selection of movie rows and its argument.
std::pair<QString, std::optional<QString>> movieRowsWhere(AppDatabase::MovieRows rows, QString categoryId)
{
    switch (rows) {
    case AppDatabase::MovieRows::favourite:
        return {whereFavourite, std::nullopt};
    case AppDatabase::MovieRows::watched:
        return {whereWatched, std::nullopt};
    case AppDatabase::MovieRows::category:
        return {whereCategory, std::move(categoryId)};
    case AppDatabase::MovieRows::all:
        break;
    }
    return {QString(), std::nullopt};
}

} // namespace

QCoro::Task<QList<Movy>> AppDatabase::getMovieRows(MovieRows rows, QString categoryId)
{
    auto [where, argument] = movieRowsWhere(rows, std::move(categoryId));
    return run(rowsOf<MoviesTable>(selectSql<MoviesTable>(where, idAscending), {}, std::move(argument)));
}

QCoro::Task<std::vector<AppDatabase::RowMarks>> AppDatabase::getMovieRowMarks(MovieRows rows,
                                                                              QString categoryId)
{
    auto [where, argument] = movieRowsWhere(rows, std::move(categoryId));
    QString sql = QStringLiteral("SELECT \"id\", \"is_favourite\", \"is_watched\" FROM \"movies\"");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + idAscending + QLatin1Char(';');
    return run([sql, argument](SqliteConnection& connection) {
        std::vector<RowMarks> marks;
        SqliteStatement statement = connection.prepare(sql);
        if (argument)
            statement.bindText(1, *argument);
        while (statement.step())
            marks.push_back({statement.integer(0), statement.integer(1) != 0, statement.integer(2) != 0});
        return marks;
    });
}

QCoro::Task<std::optional<Movy>> AppDatabase::getMovieByStreamId(QString streamId)
{
    return run(firstRow<MoviesTable>("stream_id", std::move(streamId)));
}

// Series

QCoro::Task<QList<Sery>> AppDatabase::getAllSeries()
{
    return run(uniqueSeries(QString(), std::nullopt, lastModifiedDescending));
}

QCoro::Task<QList<Sery>> AppDatabase::getSeriesByCategoryId(QString categoryId)
{
    return run(uniqueSeries(whereCategory, std::move(categoryId), lastModifiedDescending));
}

QCoro::Task<QList<Sery>> AppDatabase::getFavouriteSeries()
{
    return run(uniqueSeries(whereFavourite, std::nullopt, {}));
}

QCoro::Task<QList<Sery>> AppDatabase::getWatchedSeries()
{
    return run(uniqueSeries(whereWatched, std::nullopt, {}));
}

QCoro::Task<QList<Sery>> AppDatabase::getHomeSeries()
{
    return firstTitles<SeriesTable>(m_worker, m_scope, orderSql(lastModifiedDescending));
}

QCoro::Task<std::optional<Sery>> AppDatabase::getSeriesBySeriesId(QString seriesId)
{
    return run(firstRow<SeriesTable>("series_id", std::move(seriesId)));
}

// Channels

QCoro::Task<QList<Channel>> AppDatabase::getAllChannels()
{
    return run(rowsOf<ChannelsTable>(selectSql<ChannelsTable>(QString(), idAscending)));
}

QCoro::Task<QList<Channel>> AppDatabase::getChannelsByCategoryId(QString categoryId)
{
    return run(rowsOf<ChannelsTable>(selectSql<ChannelsTable>(whereCategory, idAscending), {},
                                     std::move(categoryId)));
}

QCoro::Task<QList<Channel>> AppDatabase::getFavouriteChannels()
{
    return run(rowsOf<ChannelsTable>(selectSql<ChannelsTable>(whereFavourite, QString())));
}

QCoro::Task<QList<Channel>> AppDatabase::getHomeChannels()
{
    return run(
        rowsOf<ChannelsTable>(selectSql<ChannelsTable>(QString(), idAscending, QStringLiteral("20")), {20}));
}

QCoro::Task<bool> AppDatabase::isChannelFavourite(QString streamId)
{
    return run(
        [find = firstRow<ChannelsTable>("stream_id", std::move(streamId))](SqliteConnection& connection) {
            const std::optional<Channel> channel = find(connection);
            return channel && channel->isFavourite;
        });
}

// Categories

QCoro::Task<QList<ChannelCategory>> AppDatabase::getCategoriesByType(CategoryType type)
{
    const QString where = QStringLiteral("\"type\" = ? AND \"is_hidden\" = 0");
    return run(rowsOf<ChannelCategoriesTable>(selectSql<ChannelCategoriesTable>(where, idAscending), {},
                                              categoryTypeName(type)));
}

// Marks

QCoro::Task<void> AppDatabase::setMovieFavourite(StreamId streamId, bool favourite)
{
    MoviesCompanion companion;
    companion.isFavourite = favourite;
    return run(updateWhere(std::move(companion), "stream_id", std::move(streamId.value)));
}

QCoro::Task<void> AppDatabase::setMovieWatched(StreamId streamId, bool watched)
{
    MoviesCompanion companion;
    companion.isWatched = watched;
    return run(updateWhere(std::move(companion), "stream_id", std::move(streamId.value)));
}

QCoro::Task<void> AppDatabase::setMovieWatchProgress(StreamId streamId, qint64 position, qint64 duration,
                                                     qint64 savedAt)
{
    MoviesCompanion companion;
    companion.isWatched = true;
    companion.watchProgress = position;
    companion.watchDuration = duration;
    companion.lastWatchedAt = savedAt;
    return run(updateWhere(std::move(companion), "stream_id", std::move(streamId.value)));
}

QCoro::Task<void> AppDatabase::setSeriesFavourite(SeriesId seriesId, bool favourite)
{
    SeriesCompanion companion;
    companion.isFavourite = favourite;
    return run(updateWhere(std::move(companion), "series_id", std::move(seriesId.value)));
}

QCoro::Task<void> AppDatabase::setSeriesWatched(SeriesId seriesId, bool watched)
{
    SeriesCompanion companion;
    companion.isWatched = watched;
    return run(updateWhere(std::move(companion), "series_id", std::move(seriesId.value)));
}

QCoro::Task<void> AppDatabase::setChannelFavourite(StreamId streamId, bool favourite)
{
    ChannelsCompanion companion;
    companion.isFavourite = favourite;
    return run(updateWhere(std::move(companion), "stream_id", std::move(streamId.value)));
}

// Bulk inserts: the models travel to the worker as they are and become rows there.

QCoro::Task<void> AppDatabase::insertMovies(QList<MovieResponseModel> movies)
{
    return runAtomically(
        [movies = std::move(movies)](SqliteConnection& connection) { insertEach(connection, movies); });
}

QCoro::Task<void> AppDatabase::insertSeries(QList<SeriesResponseModel> series)
{
    return runAtomically(
        [series = std::move(series)](SqliteConnection& connection) { insertEach(connection, series); });
}

QCoro::Task<void> AppDatabase::insertChannels(QList<ChannelResponseModel> channels)
{
    return runAtomically(
        [channels = std::move(channels)](SqliteConnection& connection) { insertEach(connection, channels); });
}

QCoro::Task<QList<qint64>> AppDatabase::appendMovies(QList<MovieResponseModel> movies)
{
    return run(appendEach(std::move(movies)));
}

QCoro::Task<QList<qint64>> AppDatabase::appendSeries(QList<SeriesResponseModel> series)
{
    return run(appendEach(std::move(series)));
}

QCoro::Task<QList<qint64>> AppDatabase::appendChannels(QList<ChannelResponseModel> channels)
{
    return run(appendEach(std::move(channels)));
}

QCoro::Task<void> AppDatabase::replaceMovies(QList<std::pair<qint64, MovieResponseModel>> movies)
{
    return run(replaceEach(std::move(movies)));
}

QCoro::Task<void> AppDatabase::replaceSeries(QList<std::pair<qint64, SeriesResponseModel>> series)
{
    return run(replaceEach(std::move(series)));
}

QCoro::Task<void> AppDatabase::insertCategories(QList<CategoryResponseModel> categories)
{
    return runAtomically([categories = std::move(categories)](SqliteConnection& connection) {
        insertEach(connection, categories);
    });
}

QCoro::Task<void> AppDatabase::insertLiveCategories(QList<CategoryResponseModel> categories)
{
    return insertCategories(std::move(categories));
}

QCoro::Task<void> AppDatabase::insertMovieCategories(QList<CategoryResponseModel> categories)
{
    return insertCategories(std::move(categories));
}

QCoro::Task<void> AppDatabase::insertSeriesCategories(QList<CategoryResponseModel> categories)
{
    return insertCategories(std::move(categories));
}

// Clean-up

QCoro::Task<void> AppDatabase::clearAllContent()
{
    return runAtomically([](SqliteConnection& connection) {
        for (const std::string_view table :
             {MoviesTable::name, SeriesTable::name, ChannelsTable::name, ChannelCategoriesTable::name})
            connection.execute(QStringLiteral("DELETE FROM ") + quoted(table) + QLatin1Char(';'));
    });
}

QCoro::Task<void> AppDatabase::setPageCacheKib(int kib)
{
    return run([kib](SqliteConnection& connection) {
        connection.execute(QStringLiteral("PRAGMA cache_size = -%1;").arg(kib));
    });
}

QCoro::Task<void> AppDatabase::foldJournal()
{
    return run([](SqliteConnection& connection) {
        connection.executeQuietly(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    });
}

QCoro::Task<void> AppDatabase::clearWatchHistory()
{
    // One unit: a failure of the second statement must not leave the movie marks cleared alone.
    return runAtomically([](SqliteConnection& connection) {
        MoviesCompanion movies;
        movies.isWatched = false;
        movies.watchProgress = 0;
        movies.watchDuration = 0;
        movies.lastWatchedAt = 0;
        update(connection, movies);
        SeriesCompanion series;
        series.isWatched = false;
        update(connection, series);
    });
}
