#pragma once

#include "CatalogueMigration.h"
#include "CatalogueRows.h"
#include "DatabaseError.h"
#include "core/xtream/CatalogueModels.h"
#include "core/xtream/CatalogueTypes.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DatabaseWorker;
class SqliteConnection;

// The catalogue database: one object on the catalogue file `velnor.sqlite` with its own connection and
// background worker. Creating it does no work; the file opens with the first statement. Every operation
// runs on the worker in the order issued and resumes the awaiting coroutine on its own (the UI) thread;
// failures arrive as DatabaseError. An opening that failed is not retried: every later statement fails
// with the same error. After close() every statement fails. The file runs in write-ahead-log mode: other
// objects read while a transaction of this one is open; a write waits up to 5 s for another object's
// write transaction to end and then fails.
//
// Transactions: transaction() runs an action with a handle of its own; statements issued through that
// handle run inside the transaction, while statements of other callers on this object wait until it
// ends. Inside the action use only the handle: a statement awaited on the outer object would wait for
// the transaction that waits for it.
class AppDatabase {
public:
    static constexpr int schemaVersion = CatalogueMigration::schemaVersion;
    static constexpr const char* fileName = "velnor.sqlite";

    using TransactionAction = std::function<QCoro::Task<void>(AppDatabase& transaction)>;

    // The catalogue file in the documents folder.
    AppDatabase();
    // Another file (tests, tools).
    explicit AppDatabase(QString filePath);
    // Closes this object's connection unless it is a transaction's handle.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // The path of the catalogue file in the documents folder; empty when the folder is unavailable.
    static QString defaultFilePath();

    // Every statement the action issues through its handle commits together, or none does: a failing
    // action is rolled back and its error rethrown unchanged. Inside another transaction of this object
    // it becomes a nested unit (a savepoint) that the outer one commits or rolls back.
    QCoro::Task<void> transaction(TransactionAction action);

    // Ends the connection and the worker once the statements issued before have run (an open
    // transaction first ends). Later statements fail with an error saying the database cannot be
    // reopened.
    void close();

    // A read-only SELECT of the caller's text, with optional bound arguments; each row maps a column
    // name or alias to its value (integer, real, text, bytes, or null). Other statements are refused.
    QCoro::Task<QList<QVariantMap>> selectRows(QString sql, QVariantList arguments = {});

    // Movies: one entry per title (the first row of each stream id in the query's order).
    QCoro::Task<QList<Movy>> getAllMovies();
    QCoro::Task<QList<Movy>> getAllMoviesSorted(MovieSortType sort);
    QCoro::Task<QList<Movy>> getMoviesByCategoryIdSorted(QString categoryId, MovieSortType sort);
    QCoro::Task<QList<Movy>> getFavouriteMovies();
    QCoro::Task<QList<Movy>> getFavouriteMoviesSorted(MovieSortType sort);
    QCoro::Task<QList<Movy>> getWatchedMovies();
    QCoro::Task<QList<Movy>> getWatchedMoviesSorted(MovieSortType sort);
    // The 20 most recently added titles, read in pages of 100.
    QCoro::Task<QList<Movy>> getNewMovies();
    // Every movie row of a selection in ascending id, duplicates included: a list that its reader orders
    // and de-duplicates under each sort itself (TitleOrder), as the sorted queries do.
    enum class MovieRows { all, favourite, watched, category };
    QCoro::Task<QList<Movy>> getMovieRows(MovieRows rows, QString categoryId = {});
    // The marks of the same rows, in the same order: what a list held can take again without its rows.
    struct RowMarks {
        qint64 id = 0;
        bool favourite = false;
        bool watched = false;
    };
    QCoro::Task<std::vector<RowMarks>> getMovieRowMarks(MovieRows rows, QString categoryId = {});
    QCoro::Task<std::optional<Movy>> getMovieByStreamId(QString streamId);

    // Series: one entry per title.
    QCoro::Task<QList<Sery>> getAllSeries();
    QCoro::Task<QList<Sery>> getSeriesByCategoryId(QString categoryId);
    QCoro::Task<QList<Sery>> getFavouriteSeries();
    QCoro::Task<QList<Sery>> getWatchedSeries();
    // The 20 most recently modified titles, read in pages of 100.
    QCoro::Task<QList<Sery>> getHomeSeries();
    QCoro::Task<std::optional<Sery>> getSeriesBySeriesId(QString seriesId);

    // Channels: every stored row, never merged.
    QCoro::Task<QList<Channel>> getAllChannels();
    QCoro::Task<QList<Channel>> getChannelsByCategoryId(QString categoryId);
    QCoro::Task<QList<Channel>> getFavouriteChannels();
    QCoro::Task<QList<Channel>> getHomeChannels();
    QCoro::Task<bool> isChannelFavourite(QString streamId);

    // Visible categories of one kind in the provider's order.
    QCoro::Task<QList<ChannelCategory>> getCategoriesByType(CategoryType type);

    // Marks: every row of the title (one per category); nothing happens when no row matches.
    QCoro::Task<void> setMovieFavourite(StreamId streamId, bool favourite);
    QCoro::Task<void> setMovieWatched(StreamId streamId, bool watched);
    // Also marks the movie watched. Seconds; the save time in epoch seconds.
    QCoro::Task<void> setMovieWatchProgress(StreamId streamId, qint64 position, qint64 duration,
                                            qint64 savedAt);
    QCoro::Task<void> setSeriesFavourite(SeriesId seriesId, bool favourite);
    QCoro::Task<void> setSeriesWatched(SeriesId seriesId, bool watched);
    QCoro::Task<void> setChannelFavourite(StreamId streamId, bool favourite);

    // Bulk inserts, one row per element in list order; each runs as one unit (its own transaction, or
    // a savepoint inside a running one), so a failure leaves none of its rows.
    QCoro::Task<void> insertMovies(QList<MovieResponseModel> movies);
    QCoro::Task<void> insertSeries(QList<SeriesResponseModel> series);
    QCoro::Task<void> insertChannels(QList<ChannelResponseModel> channels);
    // The same for a download that stores a list in parts: each gives the ids its rows got, in order.
    QCoro::Task<QList<qint64>> appendMovies(QList<MovieResponseModel> movies);
    QCoro::Task<QList<qint64>> appendSeries(QList<SeriesResponseModel> series);
    QCoro::Task<QList<qint64>> appendChannels(QList<ChannelResponseModel> channels);
    // New content for rows stored earlier, by id: the insert's columns are rewritten, marks stay.
    QCoro::Task<void> replaceMovies(QList<std::pair<qint64, MovieResponseModel>> movies);
    QCoro::Task<void> replaceSeries(QList<std::pair<qint64, SeriesResponseModel>> series);
    // The kind stored comes from each element; the three are one operation.
    QCoro::Task<void> insertLiveCategories(QList<CategoryResponseModel> categories);
    QCoro::Task<void> insertMovieCategories(QList<CategoryResponseModel> categories);
    QCoro::Task<void> insertSeriesCategories(QList<CategoryResponseModel> categories);

    // Deletes every row of the four tables as one unit; ids keep growing afterwards.
    QCoro::Task<void> clearAllContent();
    // Clears watched marks and movie progress as one unit; favourites stay.
    QCoro::Task<void> clearWatchHistory();
    // The page cache of this handle's connection from now on, in KiB (kListPageCacheKib when it opens).
    // A download's appends write each page once and need only a small one.
    QCoro::Task<void> setPageCacheKib(int kib);
    // Writes the journal's pages into the file and empties the journal, so that the next opening reads
    // the file alone instead of first indexing a journal as large as a whole catalogue. Best effort:
    // readers still open only leave part of it.
    QCoro::Task<void> foldJournal();

private:
    // A transaction's handle on the same worker.
    AppDatabase(std::shared_ptr<DatabaseWorker> worker, quint64 scope);

    template<class Work> using ResultOf = decltype(std::declval<Work&>()(std::declval<SqliteConnection&>()));

    // Runs work on the worker in a scope and gives its result. Static, so that a coroutine can go on
    // after a wait without touching an object that may be gone by then.
    template<class Work>
    static QCoro::Task<ResultOf<Work>> runOn(std::shared_ptr<DatabaseWorker> worker, quint64 scope,
                                             Work work);
    // The same in this object's scope.
    template<class Work> QCoro::Task<ResultOf<Work>> run(Work work);
    // As one unit: a transaction of its own, or a savepoint inside the running one.
    template<class Work> QCoro::Task<void> runAtomically(Work work);
    // The first 20 titles of an ordered table, one statement per page of 100.
    template<class Table>
    static QCoro::Task<QList<typename Table::Row>> firstTitles(std::shared_ptr<DatabaseWorker> worker,
                                                               quint64 scope, QString orderBy);
    QCoro::Task<void> insertCategories(QList<CategoryResponseModel> categories);

    std::shared_ptr<DatabaseWorker> m_worker;
    quint64 m_scope = 0; // 0: the object itself; otherwise the transaction this handle belongs to
};
