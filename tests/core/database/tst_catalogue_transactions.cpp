/*
 * Checks how AppDatabase groups, orders and isolates its statements. An action given to
 * transaction() is a coroutine that works through the object it receives, while calls made on m_db
 * meanwhile have to queue. To observe this, Gate keeps an action suspended, track starts a task
 * without waiting for it, and spinEvents lets the event loop run for a while. Results are often
 * read by path, which shows what was really committed. Each test gets a new file and object from
 * init.
 */
#include "CatalogueTestSupport.h"

#include <QtTest>
#include <qcoro/qcorosignal.h>

namespace {

// A type unrelated to DatabaseError, so a test can tell the action's own error from one raised by
// the database.
class ActionFailed : public std::runtime_error {
public:
    ActionFailed()
        : std::runtime_error("the action failed")
    {
    }
};

// Holds a transaction's action open until released.
class Gate : public QObject {
    Q_OBJECT
public:
    // Returns at once if the gate is already open. Without that check, a wait that starts after
    // the signal was sent would never end.
    QCoro::Task<void> wait()
    {
        if (!m_open)
            co_await qCoro(this, &Gate::opened);
    }
    void open()
    {
        // The flag is set before the signal, so that code resumed by the signal already finds the
        // gate open. Nothing closes it again, so each test makes a new gate.
        m_open = true;
        emit opened();
    }
signals:
    void opened();

private:
    bool m_open = false;
};

// Starts a task now and records when it has finished, and how.
template<class T> struct Started {
    bool done = false;
    bool failed = false;
    // void cannot be held in an optional, so a plain bool takes its place for tasks without a
    // result.
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

// QCoro tasks start running when they are called, so the work is under way by the time track
// returns. The coroutine writes to state through a reference, so the caller must declare state
// before the returned task and keep both until the end.
template<class T> QCoro::Task<void> track(QCoro::Task<T> task, Started<T>& state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            state.value = co_await task;
    } catch (...) {
        // The error is noted but not passed on, and its type is lost. A test that cares about
        // success has to look at failed as well as done.
        state.failed = true;
    }
    // Reached after success and after failure alike, so waiting for done cannot hang on a task
    // that threw.
    state.done = true;
}

// Used to show that something does not happen: resumed coroutines need the event loop, so a plain
// sleep would hold them back and prove nothing.
void spinEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

class CatalogueTransactionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup by name around each test function, and around each data row
    // of a test that has rows.
    void init();
    void cleanup();

    void statementsOfTheActionCommitTogether();
    void failingActionRollsBackAndRethrowsItsOwnError();
    void nestedTransactionRollsBackOnlyItsOwnStatements();
    void clearAllContentInsideATransactionIsUndoneWithIt();
    void otherCallersWaitUntilTheTransactionEnds();
    void otherInstancesReadWhileATransactionIsOpen();
    void failingBatchLeavesNoneOfItsRows();
    void failingBatchInsideATransactionPassesItsErrorOn();
    void statementsRunInTheOrderIssued();
    void closeDuringATransactionRollsItBack();
    void rawReadMapsColumnNamesAndAliases();
    void rawReadRefusesEverythingButAQuery_data();
    void rawReadRefusesEverythingButAQuery();

private:
    std::unique_ptr<CatalogueFile> m_file;
    std::unique_ptr<AppDatabase> m_db;
};

void CatalogueTransactionsTest::init()
{
    m_file = std::make_unique<CatalogueFile>();
    m_db = m_file->open();
}

void CatalogueTransactionsTest::cleanup()
{
    // The object goes before the file, so the connection is closed while its file still exists.
    m_db.reset();
    m_file.reset();
}

void CatalogueTransactionsTest::statementsOfTheActionCommitTogether()
{
    // The action works through tx and not m_db: a call on m_db awaited in here would queue behind
    // the very transaction that is waiting for it.
    awaitTask(m_db->transaction([](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertMovies(listOf(movieModel("1", "Film")));
        co_await tx.insertChannels(listOf(channelModel("2", "News")));
        // Marks the movie inserted two statements earlier, so the transaction has to see its own
        // uncommitted rows.
        co_await tx.setMovieFavourite(StreamId("1"), true);
    }));
    QCOMPARE(queryOnFile(m_file->path(), "SELECT is_favourite FROM movies;"), QStringList{"1"});
    QCOMPARE(queryOnFile(m_file->path(), "SELECT name FROM channels;"), QStringList{"News"});
}

void CatalogueTransactionsTest::failingActionRollsBackAndRethrowsItsOwnError()
{
    awaitTask(m_db->insertMovies({movieModel("0", "Kept")}));
    // ActionFailed must come out with its own type, not wrapped in a DatabaseError, so that
    // callers can catch what they threw.
    QVERIFY_THROWS_EXCEPTION(ActionFailed,
                             awaitTask(m_db->transaction([](AppDatabase& tx) -> QCoro::Task<void> {
                                 // The rollback has to bring back the cleared row and drop the new
                                 // one, so only Kept remains.
                                 co_await tx.clearAllContent();
                                 co_await tx.insertMovies(listOf(movieModel("1", "Film")));
                                 throw ActionFailed();
                             })));
    QCOMPARE(namesOf(awaitTask(m_db->getAllMovies())), QStringList{"Kept"});
}

void CatalogueTransactionsTest::nestedTransactionRollsBackOnlyItsOwnStatements()
{
    bool innerFailed = false;
    awaitTask(m_db->transaction([&innerFailed](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertMovies(listOf(movieModel("1", "Outer")));
        try {
            co_await tx.transaction([](AppDatabase& inner) -> QCoro::Task<void> {
                co_await inner.insertMovies(listOf(movieModel("2", "Inner")));
                // Ends the nested transaction alone: the error leaves it and is caught in the
                // outer action, which carries on.
                throw ActionFailed();
            });
        } catch (const ActionFailed&) {
            innerFailed = true;
        }
        // A second nested transaction after the failed one shows that the outer one is still
        // usable and that nested work can also be kept.
        co_await tx.transaction([](AppDatabase& inner) -> QCoro::Task<void> {
            co_await inner.insertMovies(listOf(movieModel("3", "Committed inner")));
        });
    }));
    QVERIFY(innerFailed);
    // Sorting by name makes the order certain. Inner is missing, while the rows written before and
    // after it are there.
    QCOMPARE(namesOf(awaitTask(m_db->getAllMoviesSorted(MovieSortType::aToZ))),
             (QStringList{"Committed inner", "Outer"}));
}

void CatalogueTransactionsTest::clearAllContentInsideATransactionIsUndoneWithIt()
{
    // One row goes into each of the four tables, so the counts at the end show that clearing was
    // undone in every one of them.
    awaitTask(m_db->insertMovies({movieModel("1", "Film")}));
    awaitTask(m_db->insertSeries({seriesModel("2", "Show")}));
    awaitTask(m_db->insertChannels({channelModel("3", "News")}));
    awaitTask(m_db->insertLiveCategories({categoryModel("4", "Live", CategoryType::live)}));
    // Only the expected error is swallowed. If the action did not fail at all, the tables would
    // stay cleared and the counts below would catch it.
    try {
        awaitTask(m_db->transaction([](AppDatabase& tx) -> QCoro::Task<void> {
            co_await tx.clearAllContent();
            throw ActionFailed();
        }));
    } catch (const ActionFailed&) {
    }
    QCOMPARE(awaitTask(m_db->getAllMovies()).size(), 1);
    QCOMPARE(awaitTask(m_db->getAllSeries()).size(), 1);
    QCOMPARE(awaitTask(m_db->getAllChannels()).size(), 1);
    QCOMPARE(awaitTask(m_db->getCategoriesByType(CategoryType::live)).size(), 1);
}

void CatalogueTransactionsTest::otherCallersWaitUntilTheTransactionEnds()
{
    // Locals are destroyed in reverse order, so the gate and the state declared before the task
    // outlive it.
    Gate gate;
    Started<void> transaction;
    auto running = track(m_db->transaction([&gate](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertMovies(listOf(movieModel("1", "Film")));
        co_await gate.wait();
        co_await tx.insertMovies(listOf(movieModel("2", "Second")));
    }),
                         transaction);
    Started<QList<Movy>> read;
    // Issued on the same object while the action is held at the gate after its first insert.
    auto reading = track(m_db->getAllMovies(), read);

    // Gives a read that wrongly slipped into the transaction 200 ms to finish and be noticed.
    spinEvents(200);
    QVERIFY(!transaction.done);
    QVERIFY(!read.done); // waits behind the open transaction instead of running inside it

    gate.open();
    QTRY_VERIFY(read.done);
    // Ended before the read ran; its caller may resume after the read's.
    QTRY_VERIFY(transaction.done);
    QVERIFY(!transaction.failed);
    // Both movies are seen, so the read ran after the second insert; inside the held transaction
    // it would have found 1.
    QCOMPARE(read.value->size(), 2);
}

void CatalogueTransactionsTest::otherInstancesReadWhileATransactionIsOpen()
{
    awaitTask(m_db->insertMovies({movieModel("0", "Before")}));
    Gate gate;
    Started<void> transaction;
    auto running = track(m_db->transaction([&gate](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.clearAllContent();
        co_await tx.insertMovies(listOf(movieModel("1", "During")));
        co_await gate.wait();
    }),
                         transaction);
    // Lets the clearing and the insert run, so that uncommitted changes exist when the other
    // object reads.
    spinEvents(100);

    // Another screen's object is not blocked by the download's open write transaction, and sees the
    // catalogue as last committed.
    auto other = m_file->open();
    // With a write-ahead log a reader works from the last committed state, so it finds Before and
    // neither an empty table nor During.
    QCOMPARE(namesOf(awaitTask(other->getAllMovies(), std::chrono::seconds(3))), QStringList{"Before"});

    gate.open();
    QTRY_VERIFY(transaction.done);
    // The same second object must see the new state now, so it may not hold on to its earlier view
    // between reads.
    QCOMPARE(namesOf(awaitTask(other->getAllMovies())), QStringList{"During"});
}

void CatalogueTransactionsTest::failingBatchLeavesNoneOfItsRows()
{
    // Opens the file so that the movies table exists before a trigger is put on it by path.
    awaitTask(m_db->getAllMovies());
    execOnFile(m_file->path(), "CREATE TRIGGER refuse BEFORE INSERT ON movies WHEN NEW.name = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The refused row stands between two acceptable ones. RAISE(ABORT) undoes only the statement
    // that failed, so removing a row written by an earlier statement is up to the batch.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             awaitTask(m_db->insertMovies({movieModel("1", "good"), movieModel("2", "bad"),
                                                           movieModel("3", "good")})));
    QVERIFY(awaitTask(m_db->getAllMovies()).isEmpty());
}

void CatalogueTransactionsTest::failingBatchInsideATransactionPassesItsErrorOn()
{
    awaitTask(m_db->getAllMovies());
    execOnFile(m_file->path(), "CREATE TRIGGER refuse BEFORE INSERT ON movies WHEN NEW.name = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Nothing catches the error inside the action, so it must end the whole transaction, including
    // the channel inserted before the batch.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, awaitTask(m_db->transaction([](AppDatabase& tx) -> QCoro::Task<void> {
            co_await tx.insertChannels(listOf(channelModel("9", "News")));
            co_await tx.insertMovies(listOf(movieModel("1", "good"), movieModel("2", "bad")));
        })));
    QVERIFY(awaitTask(m_db->getAllMovies()).isEmpty());
    QVERIFY(awaitTask(m_db->getAllChannels()).isEmpty());

    // A caller that catches the batch's failure keeps the rest of its transaction, without the batch.
    awaitTask(m_db->transaction([](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.insertChannels(listOf(channelModel("9", "News")));
        try {
            co_await tx.insertMovies(listOf(movieModel("1", "good"), movieModel("2", "bad")));
        } catch (const DatabaseError&) {
        }
    }));
    // Catching the error does not save the batch's first row: good is gone together with bad,
    // while the channel is committed.
    QVERIFY(awaitTask(m_db->getAllMovies()).isEmpty());
    QCOMPARE(awaitTask(m_db->getAllChannels()).size(), 1);
}

void CatalogueTransactionsTest::statementsRunInTheOrderIssued()
{
    awaitTask(m_db->insertMovies({movieModel("1", "Film")}));
    // Issued without waiting: the read must see the write issued before it.
    Started<void> write;
    // The write takes its place in the queue when it is issued, before the read below; awaiting it
    // is not needed for that.
    auto writing = track(m_db->setMovieFavourite(StreamId("1"), true), write);
    const QList<Movy> favourites = awaitTask(m_db->getFavouriteMovies());
    // A read that overtook the write would find no favourite.
    QCOMPARE(favourites.size(), 1);
    // The write ran first; its caller resumes on this thread in its own turn, which a slow machine
    // may give after the read's.
    QTRY_VERIFY(write.done);
    QVERIFY(!write.failed);
}

void CatalogueTransactionsTest::closeDuringATransactionRollsItBack()
{
    awaitTask(m_db->insertMovies({movieModel("0", "Kept")}));
    Gate gate;
    Started<void> transaction;
    auto running = track(m_db->transaction([&gate](AppDatabase& tx) -> QCoro::Task<void> {
        co_await tx.clearAllContent();
        co_await gate.wait();
        co_await tx.insertMovies(listOf(movieModel("1", "Film")));
    }),
                         transaction);
    // Gives the clearing time to run, so that close() meets a transaction with real changes in it.
    spinEvents(100);
    // Must return while the action is still suspended, because the gate is opened only on the next
    // line.
    m_db->close();
    gate.open();
    QTRY_VERIFY(transaction.done);
    // Once released, the action goes on to an insert on a closed object. The task has to end with
    // an error instead of waiting forever or reporting success.
    QVERIFY(transaction.failed);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(m_db->getAllMovies()));
    // Read by path because the closed object refuses further reads. Kept is back, so the clearing
    // was never committed.
    QCOMPARE(queryOnFile(m_file->path(), "SELECT name FROM movies;"), QStringList{"Kept"});
}

void CatalogueTransactionsTest::rawReadMapsColumnNamesAndAliases()
{
    awaitTask(m_db->insertMovies({movieModel("7", "Film"), movieModel("8", "Other")}));
    // The second movie shows that the value bound to the question mark really filters. The columns
    // cover a plain name, an alias, an integer, a real and a NULL.
    const QList<QVariantMap> rows = awaitTask(
        m_db->selectRows(QStringLiteral("SELECT name, stream_id AS content_id, id, 1.5 AS real, NULL AS "
                                        "absent FROM movies WHERE stream_id = ?;"),
                         {QStringLiteral("7")}));
    QCOMPARE(rows.size(), 1);
    const QVariantMap& row = rows.first();
    QCOMPARE(row.value("name").toString(), QStringLiteral("Film"));
    QCOMPARE(row.value("content_id").toString(), QStringLiteral("7"));
    // Integers arrive as 64-bit values, so ids keep their full range.
    QCOMPARE(row.value("id").typeId(), QMetaType::LongLong);
    QCOMPARE(row.value("real").toDouble(), 1.5);
    // contains() is needed as well: value() gives a null QVariant for a missing key too, so
    // isNull() alone could not tell a NULL column from one left out.
    QVERIFY(row.contains("absent") && row.value("absent").isNull());
}

void CatalogueTransactionsTest::rawReadRefusesEverythingButAQuery_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("a write") << "DELETE FROM movies;";
    // SQLite prepares one statement at a time and leaves the rest of the text over, so a check
    // that looks only at the first statement would let this through.
    QTest::newRow("a second statement after a query") << "SELECT 1; DELETE FROM movies;";
    // It changes no row itself, but it would end an open transaction without transaction()
    // knowing.
    QTest::newRow("a transaction command") << "COMMIT;";
    QTest::newRow("attaching another file") << "ATTACH DATABASE 'other.sqlite' AS other;";
    QTest::newRow("a setting") << "PRAGMA journal_mode = DELETE;";
}

void CatalogueTransactionsTest::rawReadRefusesEverythingButAQuery()
{
    QFETCH(QString, sql);
    awaitTask(m_db->insertMovies({movieModel("7", "Film")}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(m_db->selectRows(sql)));
    // The refusal must come before any effect: this count covers the rows that delete, and the
    // journal mode below covers the setting.
    QCOMPARE(awaitTask(m_db->getAllMovies()).size(), 1);
    QCOMPARE(queryOnFile(m_file->path(), "SELECT journal_mode FROM pragma_journal_mode();"),
             QStringList{"wal"});
}

QTEST_GUILESS_MAIN(CatalogueTransactionsTest)
#include "tst_catalogue_transactions.moc"
