/*
 * Checks that each account's marks and episode progress survive a change of catalogue, using a
 * database in a temporary directory and a fake preferences store. A switch runs in three steps:
 * capture saves the owner's marks as a JSON record in the preferences, a transaction reloads the
 * catalogue and restores the next account's marks, and activate swaps the episode keys. The marks
 * thus travel through the database, the episodes through the preferences. Every test starts from
 * the same freshly loaded catalogue.
 */
#include "core/accounts/AccountContentState.h"
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/AccountPreferenceKeys.h"
#include "core/accounts/SaveUserItem.h"
#include "core/database/AppDatabase.h"

#include <AwaitTask.h>
#include <FakePlatform.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// The user name is the same for all accounts here, so two identities differ by provider code
// alone.
SaveUserItem account(const QString& code)
{
    SaveUserItem item;
    item.userName = QStringLiteral("user");
    item.providerCode = code;
    return item;
}

// Marks are set by stream id, so a mark on m1 has to reach both of its rows; the switching test
// checks this.
QList<MovieResponseModel> movies()
{
    // m1 belongs to two categories: two rows with one stream id.
    return {MovieResponseModel::fromJson(
                Json{{"stream_id", "m1"}, {"name", "One"}, {"category_id", "1"}, {"added", "2"}}),
            MovieResponseModel::fromJson(
                Json{{"stream_id", "m1"}, {"name", "One"}, {"category_id", "2"}, {"added", "2"}}),
            MovieResponseModel::fromJson(
                Json{{"stream_id", "m2"}, {"name", "Two"}, {"category_id", "1"}, {"added", "1"}})};
}

QList<SeriesResponseModel> series()
{
    return {
        SeriesResponseModel::fromJson(Json{{"series_id", "s1"}, {"name", "Show"}, {"category_id", "3"}}),
        SeriesResponseModel::fromJson(Json{{"series_id", "s2"}, {"name", "Other"}, {"category_id", "3"}})};
}

QList<ChannelResponseModel> channels()
{
    return {
        ChannelResponseModel::fromJson(Json{{"stream_id", "c1"}, {"name", "News"}, {"category_id", "4"}}),
        ChannelResponseModel::fromJson(Json{{"stream_id", "c2"}, {"name", "Sport"}, {"category_id", "4"}})};
}

QCoro::Task<void> loadCatalogue(AppDatabase& database)
{
    // Clearing first drops the old rows together with their marks, so a mark seen after a reload
    // can only come from the restore. It also lets the same function serve the empty database in
    // init and the filled one in a switch.
    co_await database.clearAllContent();
    co_await database.insertMovies(movies());
    co_await database.insertSeries(series());
    co_await database.insertChannels(channels());
}

} // namespace

class AccountContentStateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchingAToBAndBackRestoresAsMarksAndEpisodes();
    void captureWritesTheRecordLayoutAndKeepsMissingTitles();
    void activatingAnAccountWithoutRecordClearsEpisodes();
    void unreadableRecordsFail_data();
    void unreadableRecordsFail();

private:
    // The catalogue download's order: capture for the owner, reload with restore in one transaction,
    // then activate.
    void switchCatalogueTo(const SaveUserItem& next, const QString& owner);
    // Meant for queries that select a single column, see the definition.
    QStringList column(const QString& sql);
    // Valid only between init and cleanup, as it dereferences m_platform.
    PreferencesStore& preferences() { return *m_platform->preferences; }

    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its file, as in cleanup.
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_database;
    // Lives through all the tests, unlike the three members above. It is never handed the
    // preferences store, yet its calls change the one in m_platform, so the platform has to exist
    // before the state is used.
    AccountContentState m_state;
};

void AccountContentStateTest::init()
{
    // The platform comes first because everything that follows may use it.
    m_platform = std::make_unique<FakePlatform>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_database = std::make_unique<AppDatabase>(m_dir->filePath(QString::fromLatin1(AppDatabase::fileName)));
    awaitTask(loadCatalogue(*m_database));
}

void AccountContentStateTest::cleanup()
{
    // The database is released before the directory is deleted, so its file is not removed under a
    // live object. The platform goes last, after its possible users.
    m_database.reset();
    m_dir.reset();
    m_platform.reset();
}

// The owner is the identity of the account whose marks are in the database now, and next is the
// account taking over. Moving from a to b is therefore switchCatalogueTo(b, accountIdentity(a)).
void AccountContentStateTest::switchCatalogueTo(const SaveUserItem& next, const QString& owner)
{
    // Capture has to come before the reload, which wipes the marks it reads.
    awaitTask(m_state.capture(*m_database, owner));
    // The lambda is a coroutine that reads its captures through the closure, a temporary that
    // lives until this statement ends. The task is therefore awaited in the same statement.
    awaitTask(m_database->transaction([this, next](AppDatabase& transaction) -> QCoro::Task<void> {
        co_await loadCatalogue(transaction);
        co_await m_state.restoreDatabase(transaction, next);
    }));
    awaitTask(m_state.activate(next));
}

// A QVariantMap is sorted by key, so first() is the column whose name sorts first, not the first
// one selected. With one selected column the two are the same.
QStringList AccountContentStateTest::column(const QString& sql)
{
    QStringList values;
    for (const QVariantMap& row : awaitTask(m_database->selectRows(sql)))
        values.append(row.first().toString());
    return values;
}

// The marks cover each kind of content, and the two accounts mark different titles and episodes,
// so anything leaking from one to the other shows up in the checks.
void AccountContentStateTest::switchingAToBAndBackRestoresAsMarksAndEpisodes()
{
    const SaveUserItem a = account(QStringLiteral("a"));
    const SaveUserItem b = account(QStringLiteral("b"));

    // A uses the catalogue.
    awaitTask(m_database->setMovieFavourite(StreamId(QStringLiteral("m1")), true));
    awaitTask(m_database->setMovieWatchProgress(StreamId(QStringLiteral("m2")), 600, 3000, 1700000000));
    // Saving progress also marks a movie watched, as the capture test shows, so the flag is
    // cleared after the progress is set.
    awaitTask(m_database->setMovieWatched(StreamId(QStringLiteral("m2")), false)); // only partly watched
    awaitTask(m_database->setSeriesWatched(SeriesId(QStringLiteral("s1")), true));
    awaitTask(m_database->setChannelFavourite(StreamId(QStringLiteral("c1")), true));
    awaitTask(preferences().setInt(QStringLiteral("series_progress_10"), 120));
    awaitTask(preferences().setString(QStringLiteral("series_last_episode_10"), QStringLiteral("ep5")));
    // Not an episode key: it must stay in place through the switches.
    awaitTask(preferences().setString(QStringLiteral("settings_language"), QStringLiteral("en")));

    switchCatalogueTo(b, accountIdentity(a));
    QCOMPARE(column(QStringLiteral(
                 "SELECT COUNT(*) FROM movies WHERE is_favourite OR is_watched OR watch_progress")),
             QStringList{"0"});
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM channels WHERE is_favourite")), QStringList{"0"});
    // The episode keys of a are gone from the live preferences but kept in its record, from which
    // the switch back restores them.
    QVERIFY(!preferences().contains(QStringLiteral("series_progress_10")));
    QVERIFY(preferences().contains(QStringLiteral("settings_language")));
    QCOMPARE(preferences().getString(QString(AccountPreferenceKeys::kCatalogAccountKey)),
             std::optional(accountIdentity(b)));

    // B uses it.
    awaitTask(m_database->setMovieFavourite(StreamId(QStringLiteral("m2")), true));
    awaitTask(m_database->setChannelFavourite(StreamId(QStringLiteral("c2")), true));
    awaitTask(preferences().setInt(QStringLiteral("series_progress_20"), 50));

    switchCatalogueTo(a, accountIdentity(b));

    // Two values, one for each category row of m1.
    QCOMPARE(column(QStringLiteral("SELECT is_favourite FROM movies WHERE stream_id = 'm1'")),
             (QStringList{"1", "1"}));
    // Reads as favourite 0, watched 1, then progress, duration and time. In SQL, joining with a
    // NULL gives NULL, so one unset column would empty the whole text.
    QCOMPARE(column(QStringLiteral(
                 "SELECT is_favourite || is_watched || '/' || watch_progress || '/' || watch_duration"
                 " || '/' || last_watched_at FROM movies WHERE stream_id = 'm2'")),
             QStringList{"01/600/3000/1700000000"}); // restoring progress marks it watched
    QCOMPARE(column(QStringLiteral("SELECT series_id FROM series WHERE is_watched OR is_favourite")),
             QStringList{"s1"});
    QCOMPARE(column(QStringLiteral("SELECT stream_id FROM channels WHERE is_favourite")), QStringList{"c1"});
    QCOMPARE(preferences().getInt(QStringLiteral("series_progress_10")), std::optional<qint64>(120));
    QCOMPARE(preferences().getString(QStringLiteral("series_last_episode_10")),
             std::optional(QStringLiteral("ep5")));
    QVERIFY(!preferences().contains(QStringLiteral("series_progress_20")));
    QCOMPARE(preferences().getString(QString(AccountPreferenceKeys::kCatalogAccountKey)),
             std::optional(accountIdentity(a)));

    // This record was written by the capture in the second switch. The exact text of its episodes
    // shows that none of a's keys slipped in and that an integer stays a JSON number.
    const Json bRecord = awaitTask(m_state.read(accountIdentity(b)));
    const QString bEpisodes = R"({"series_progress_20":50})";
    QCOMPARE(QString::fromStdString(bRecord["episodes"].dump()), bEpisodes);
    QVERIFY(bRecord["channels"].contains("c2"));
}

// Capture merges into an older record. The movie "gone" is not in the catalogue, so its entry is
// kept; m2 is there but carries no mark, so its old entry is dropped; the episodes are replaced as
// a whole, which removes "old".
void AccountContentStateTest::captureWritesTheRecordLayoutAndKeepsMissingTitles()
{
    const QString identity = accountIdentity(account(QStringLiteral("a")));
    const QString key = AccountContentState::key(identity);
    awaitTask(preferences().setString(
        key, QString::fromUtf8(
                 R"({"movies":{"gone":{"favourite":true},"m2":{"favourite":true}},"episodes":{"old":1}})")));
    awaitTask(m_database->setMovieWatchProgress(StreamId(QStringLiteral("m1")), 5, 10, 20));
    awaitTask(m_database->setSeriesFavourite(SeriesId(QStringLiteral("s2")), true));
    // Stored as text, so it must appear as "1500" in quotes in the record.
    awaitTask(preferences().setString(QStringLiteral("series_duration_7"), QStringLiteral("1500")));
    awaitTask(preferences().setInt(QStringLiteral("Series_progress_7"), 1)); // the pattern is case-sensitive

    awaitTask(m_state.capture(*m_database, identity));

    // The comparison is on text, so the order of keys counts too. m1 appears once despite its two
    // rows, and the empty channels object is still written.
    const QString expected =
        R"({"movies":{"gone":{"favourite":true},"m1":{"favourite":false,"watched":true,)"
        R"("progress":5,"duration":10,"at":20}},"series":{"s2":{"favourite":true,"watched":false}},)"
        R"("channels":{},"episodes":{"series_duration_7":"1500"}})";
    QCOMPARE(*preferences().getString(key), expected);
}

// No record exists for b, so activate only removes the episode keys and notes b as the catalogue's
// account. The full key list also shows that it creates no record.
void AccountContentStateTest::activatingAnAccountWithoutRecordClearsEpisodes()
{
    awaitTask(preferences().setInt(QStringLiteral("series_last_season_3"), 2));
    awaitTask(preferences().setString(QStringLiteral("series_progress_3_1"), QStringLiteral("60")));
    const SaveUserItem b = account(QStringLiteral("b"));
    awaitTask(m_state.activate(b));
    QCOMPARE(preferences().keys(), QStringList{QString(AccountPreferenceKeys::kCatalogAccountKey)});
}

// Restoring must fail for all the rows and so has no column. In the last row the outer shape is
// right and only the entry is bad, which the restore notices because it reads the entries.
void AccountContentStateTest::unreadableRecordsFail_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("captureFails");
    QTest::addColumn<bool>("activateFails"); // activate reads only the episodes

    QTest::newRow("not json") << "{movies" << true << true;
    QTest::newRow("json array") << "[]" << true << true;
    QTest::newRow("movies that is not an object") << R"({"movies":[1]})" << true << false;
    QTest::newRow("a movie entry that is not an object") << R"({"movies":{"m1":true}})" << false << false;
}

void AccountContentStateTest::unreadableRecordsFail()
{
    QFETCH(QString, stored);
    QFETCH(bool, captureFails);
    QFETCH(bool, activateFails);
    const SaveUserItem a = account(QStringLiteral("a"));
    awaitTask(preferences().setString(AccountContentState::key(accountIdentity(a)), stored));
    // The exception starts inside the nested coroutine and has to come out through the transaction
    // and awaitTask with its type intact.
    QVERIFY_THROWS_EXCEPTION(
        ContentStateFormatError,
        awaitTask(m_database->transaction([this, a](AppDatabase& transaction) -> QCoro::Task<void> {
            co_await m_state.restoreDatabase(transaction, a);
        })));
    // The flags add checks: for a false value the call is not made.
    if (captureFails)
        QVERIFY_THROWS_EXCEPTION(ContentStateFormatError,
                                 awaitTask(m_state.capture(*m_database, accountIdentity(a))));
    if (activateFails)
        QVERIFY_THROWS_EXCEPTION(ContentStateFormatError, awaitTask(m_state.activate(a)));
}

QTEST_GUILESS_MAIN(AccountContentStateTest)
#include "tst_account_content_state.moc"
