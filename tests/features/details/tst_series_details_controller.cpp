/*
 * Tests SeriesDetailsController from opening the page to returning from the player, using a local
 * provider, a catalogue database and a preferences store. Each test starts from the rows inserted
 * by init(); metadata stays switched off unless the test calls useFakeMetadataService(). Loading,
 * metadata, season details and playback run asynchronously, so the tests poll for a visible result
 * or await the task. Where the point is that nothing happens, a later action that takes the same
 * route is finished first, so its completion shows that the earlier one is over. The last test
 * checks the rating rules directly on SeriesDetailsFields, without a controller.
 */
#include "DetailsControllerFixture.h"
#include "SeriesDetailsController.h"
#include "SeriesDetailsFields.h"

#include "core/identity/HostUrl.h"
#include "core/localization/AppStrings.h"
#include "core/platform/PreferencesStore.h"
#include "core/player/PlayerRequests.h"
#include "core/player/SeriesProgress.h"

#include <FakePreferencesStore.h>
#include <RouteFaults.h>

#include <QLoggingCategory>
#include <QtTest>

#include <memory>

using Json = nlohmann::ordered_json;

namespace {

// The series most tests open. It has two catalogue rows, which is why checks on its marks expect
// two values.
constexpr auto kSeriesId = "301";

// Keeps the order of the episodes, so comparing two of these lists notices a moved episode as well
// as a changed title.
QStringList titlesOf(const QList<SeriesEpisode>& episodes)
{
    QStringList titles;
    for (const SeriesEpisode& episode : episodes)
        titles << episode.title;
    return titles;
}

} // namespace

class SeriesDetailsControllerTest : public QObject, private DetailsControllerFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void asksForTheSeriesAndOffersItsSeasonsSorted();
    void sendsNothingWithoutAnAccount();
    void failedLoadLogsTheErrorKindOnly();
    void continueWatchingShowsOnlyForProgressAboveZero_data();
    void continueWatchingShowsOnlyForProgressAboveZero();
    void continueWatchingForAnEpisodeNoLongerListedPlaysNothing();
    void playingMarksWatchedBeforeThePlayerAndRereadsOnlyContinueWatching();
    void playbackNotAllowedMarksNothing_data();
    void playbackNotAllowedMarksNothing();
    void failedDatabaseWriteKeepsTheFlagAndOpensNoPlayer_data();
    void failedDatabaseWriteKeepsTheFlagAndOpensNoPlayer();
    void favouriteToggleChangesTheRowAndTheFlag();
    void metadataOverridesTheProviderAndMergesTheSelectedSeason();
    void lateSeasonAnswerIsDroppedAfterAnotherSeasonWasChosen();
    void seasonKeyThatIsAWordNeverAsksForMetadata();
    void ratingRules_data();
    void ratingRules();

private:
    std::unique_ptr<SeriesDetailsController> controllerFor(const QString& seriesId);
    QStringList watchedMarks();
};

void SeriesDetailsControllerTest::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=true"));
}

void SeriesDetailsControllerTest::init()
{
    QVERIFY2(setUpDetails(), qPrintable(m_provider->error()));
    // Sends image addresses to the local metadata server. The variable belongs to the process, so
    // it is set before a test creates its controller, and the metadata test later expects the
    // backdrop address to start with this origin.
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    // Drops the metadata service, so a test sees only the row and the provider's values unless it
    // asks for the fake service itself.
    m_platform->services->metadata.reset();
    const auto database = m_catalogue->open();
    // Series 301 is stored twice, with 20 and 21 as the last value, so that marking it has to
    // change two rows. All rows start unmarked, as the expected "0" values in the playback tests
    // show.
    awaitTask(database->insertSeries(listOf(seriesModel("301", "Harbor Lights (2016)", "20"),
                                            seriesModel("301", "Harbor Lights (2016)", "21"),
                                            seriesModel("304", "Midnight Station"))));
}

void SeriesDetailsControllerTest::cleanup()
{
    tearDownDetails();
}

// The series must already be in the catalogue because the lookup result is dereferenced at once.
// The controller is returned unstarted, leaving room to set the language first.
std::unique_ptr<SeriesDetailsController> SeriesDetailsControllerTest::controllerFor(const QString& seriesId)
{
    auto controller = std::make_unique<SeriesDetailsController>();
    controller->setSeriesRow(*awaitTask(m_catalogue->open()->getSeriesBySeriesId(seriesId)));
    return controller;
}

// Reads the database file itself, not the controller's flag, and returns one value per stored row:
// {"0", "0"} is unmarked and {"1", "1"} fully marked.
QStringList SeriesDetailsControllerTest::watchedMarks()
{
    return queryOnFile(m_catalogue->path(), "SELECT is_watched FROM series WHERE series_id = '301'");
}

void SeriesDetailsControllerTest::asksForTheSeriesAndOffersItsSeasonsSorted()
{
    signIn();
    const auto controller = controllerFor(kSeriesId);
    // True before start(), so the wait for !loading() below cannot pass until the load has really
    // finished.
    QVERIFY(controller->loading());
    QCOMPARE(controller->title(), QStringLiteral("Harbor Lights (2016)"));
    controller->start();
    QTRY_VERIFY(!controller->loading());

    const QList<HttpRequest> requests = m_provider->player().requestLog();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, "GET");
    QVERIFY(requests.first().path.endsWith("/player_api.php"));
    const QList<QPair<QString, QString>> query{
        {"username", kUser}, {"password", kPassword}, {"action", "get_series_info"}, {"series_id", "301"}};
    QCOMPARE(requests.first().query().queryItems(QUrl::FullyDecoded), query);

    // The provider's title has replaced the row's "Harbor Lights (2016)" once the answer is in.
    QCOMPARE(controller->title(), QStringLiteral("Harbor Lights"));
    QCOMPARE(controller->director(), QStringLiteral("Marco Rossi"));
    const QList<SeriesSeason> seasons = controller->seasons()->seasons();
    // The keys are sorted as numbers: 1, 2, 10. Sorted as text they would come out as 1, 10, 2. A
    // season without a name keeps an empty one.
    QCOMPARE(seasons, (QList<SeriesSeason>{{"Season One", "1"}, {"", "2"}, {"Finale", "10"}}));
    QCOMPARE(controller->selectedSeason(), QStringLiteral("1"));
    QCOMPARE(controller->episodes()->rowCount(), 2);
    // The episode groups are not sorted like the seasons: the first group is season 2 while the
    // selected season is 1. Code that needs a season's episodes therefore has to look them up by
    // key and not by position.
    QCOMPARE(controller->episodesBySeason().front().first, QStringLiteral("2"));

    controller->selectSeason("10");
    // The episode list is checked without waiting, so selectSeason() must swap in the provider's
    // episodes before it returns.
    QCOMPARE(controller->episodes()->rowCount(), 1);
    QCOMPARE(controller->episodes()->episodes().first().id, QStringLiteral("301101"));
}

// With no account the load has to end by itself, leaving the row's title and empty season and
// episode lists, and without a single request.
void SeriesDetailsControllerTest::sendsNothingWithoutAnAccount()
{
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(m_provider->player().requestLog().size(), 0);
    QCOMPARE(controller->title(), QStringLiteral("Harbor Lights (2016)"));
    QCOMPARE(controller->seasons()->rowCount(), 0);
    QCOMPARE(controller->episodes()->rowCount(), 0);
}

void SeriesDetailsControllerTest::failedLoadLogsTheErrorKindOnly()
{
    signIn();
    // Set before start(), so the series request is answered with status 503 and the load fails.
    m_provider->setActionFault("get_series_info", fakeprovider::faults::status(503));
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());

    const QStringList lines = m_log->lines().filter(QStringLiteral("Series details load failed: "));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(!lines.first().contains(QLatin1String(kPassword)), qPrintable(lines.first()));
    QVERIFY2(!lines.first().contains(QLatin1String("player_api")), qPrintable(lines.first()));
    // The status number must stay out of the line as well as the password and the endpoint name,
    // so the message names the kind of error and nothing from the answer.
    QVERIFY2(!lines.first().contains(QLatin1String("503")), qPrintable(lines.first()));
    QCOMPARE(controller->title(), QStringLiteral("Harbor Lights (2016)"));
    QCOMPARE(controller->seasons()->rowCount(), 0);
}

void SeriesDetailsControllerTest::continueWatchingShowsOnlyForProgressAboveZero_data()
{
    QTest::addColumn<QString>("lastEpisode");
    // An optional, because "no progress stored" and "a stored progress of 0" are separate cases,
    // although both keep the button hidden.
    QTest::addColumn<std::optional<qint64>>("progress");
    QTest::addColumn<bool>("shown");

    // Progress is stored for an episode here, but no last episode points to it, so 120 seconds are
    // not enough to show the button.
    QTest::newRow("no last episode") << QString() << std::optional<qint64>(120) << false;
    QTest::newRow("a last episode without progress") << QString("301012") << std::optional<qint64>() << false;
    QTest::newRow("a last episode at 0 s") << QString("301012") << std::optional<qint64>(0) << false;
    QTest::newRow("a last episode at 1 s") << QString("301012") << std::optional<qint64>(1) << true;
}

void SeriesDetailsControllerTest::continueWatchingShowsOnlyForProgressAboveZero()
{
    QFETCH(QString, lastEpisode);
    QFETCH(std::optional<qint64>, progress);
    QFETCH(bool, shown);
    signIn();
    PreferencesStore& preferences = *m_platform->services->preferences;
    // A value that a case leaves out is not written at all, so the controller meets a missing key
    // and not an empty or zero value. Both writes come before the controller starts, since it
    // reads them on opening.
    if (!lastEpisode.isEmpty())
        awaitTask(preferences.setString(SeriesProgress::lastEpisodeKey(kSeriesId), lastEpisode));
    if (progress)
        awaitTask(preferences.setInt(SeriesProgress::progressKey(kSeriesId, "301012"), *progress));
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    // Polled on its own, because the end of loading() concerns the provider's answer and does not
    // by itself say that the stored values have been read.
    QTRY_COMPARE(controller->continueEpisodeId(), lastEpisode);
    QCOMPARE(controller->showContinueWatching(), shown);
}

void SeriesDetailsControllerTest::continueWatchingForAnEpisodeNoLongerListedPlaysNothing()
{
    signIn();
    PreferencesStore& preferences = *m_platform->services->preferences;
    // An id that the provider's answer does not list, as when an episode was withdrawn after it
    // had been watched.
    awaitTask(preferences.setString(SeriesProgress::lastEpisodeKey(kSeriesId), "999999"));
    awaitTask(preferences.setInt(SeriesProgress::progressKey(kSeriesId, "999999"), 300));
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    // The button depends on the stored progress alone: 300 is above zero, so it shows even though
    // the episode cannot be found in the list.
    QTRY_VERIFY(controller->showContinueWatching());

    controller->playContinueWatching();
    QCOMPARE(Navigator::instance().depth(), 1);
    QCOMPARE(watchedMarks(), (QStringList{"0", "0"}));
    // A listed episode played after it goes the same way to the player, so a page pushed for the
    // unlisted one would have come first.
    const SeriesEpisode listed = controller->episodes()->episodes().first();
    controller->playEpisodeAt(0);
    QTRY_VERIFY(Navigator::instance().depth() > 1);
    const SeriesPlayerRequestPtr request = playerRequestFrom<SeriesPlayerRequest>(
        Navigator::instance().pages().constLast().properties.value("request"));
    QCOMPARE(request->initialEpisodeId, listed.id);
    // Playing from the episode list starts at the beginning; the progress flag is set when
    // playback comes from the continue button.
    QVERIFY(!request->startFromProgress);
    // Exactly 2, the details page and one player. A page pushed for the unlisted episode would
    // have made it 3.
    QCOMPARE(Navigator::instance().depth(), 2);
}

void SeriesDetailsControllerTest::playingMarksWatchedBeforeThePlayerAndRereadsOnlyContinueWatching()
{
    signIn();
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QVERIFY(!controller->showContinueWatching());

    // Index 1 is the second episode of the selected season 1, which is why the request below names
    // episode 301012.
    controller->playEpisodeAt(1);
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    // Marked in the database before the player page was pushed.
    QCOMPARE(watchedMarks(), (QStringList{"1", "1"}));
    QVERIFY(controller->watched());
    const Navigator::Page page = Navigator::instance().pages().constLast();
    QCOMPARE(page.url, Pages::seriesPlayer());
    const SeriesPlayerRequestPtr request =
        playerRequestFrom<SeriesPlayerRequest>(page.properties.value("request"));
    QVERIFY(request);
    QCOMPARE(request->series.seriesId, QStringLiteral("301"));
    QCOMPARE(request->initialSeasonKey, QStringLiteral("1"));
    QCOMPARE(request->initialEpisodeId, QStringLiteral("301012"));
    QCOMPARE(request->host, HostUrl::normalize(m_provider->playerHost()));
    QVERIFY(!request->startFromProgress);
    // The player gets the episodes of all three seasons and not just the selected one.
    QCOMPARE(request->episodesBySeason, controller->playerEpisodesBySeason());
    QCOMPARE(request->episodesBySeason.size(), 3u);

    // What the player saves, and a mark changed elsewhere meanwhile that the page must not re-read.
    PreferencesStore& preferences = *m_platform->services->preferences;
    // These writes have to come before pop(): the page re-reads the stored values when it becomes
    // the current page again, and would otherwise find nothing to continue.
    awaitTask(preferences.setString(SeriesProgress::lastEpisodeKey(kSeriesId), "301012"));
    awaitTask(preferences.setInt(SeriesProgress::progressKey(kSeriesId, "301012"), 95));
    // Changes the row behind the controller's back. If favourite() turned true after the return,
    // the page would have re-read the whole row instead of just the continue values.
    execOnFile(m_catalogue->path(), "UPDATE series SET is_favourite = 1 WHERE series_id = '301'");
    // Cleared before the return, so the count of 0 below covers the return alone and not the
    // request made on opening.
    m_provider->clearRequestLogs();
    Navigator::instance().pop();

    QTRY_VERIFY(controller->showContinueWatching());
    QCOMPARE(controller->continueProgress(), 95);
    QVERIFY(!controller->favourite());
    QCOMPARE(m_provider->player().requestLog().size(), 0);

    controller->playContinueWatching();
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const SeriesPlayerRequestPtr resume = playerRequestFrom<SeriesPlayerRequest>(
        Navigator::instance().pages().constLast().properties.value("request"));
    QCOMPARE(resume->initialEpisodeId, QStringLiteral("301012"));
    // The same episode as before, but now started through the continue button, so the player is
    // told to resume from the saved progress.
    QVERIFY(resume->startFromProgress);
}

void SeriesDetailsControllerTest::playbackNotAllowedMarksNothing_data()
{
    QTest::addColumn<bool>("blocked");
    QTest::newRow("the host is missing: the notice") << false;
    QTest::newRow("the account is blocked: refused") << true;
}

// Two different reasons for refusing playback must have the same effect: no player page, no flag
// and no mark in the database.
void SeriesDetailsControllerTest::playbackNotAllowedMarksNothing()
{
    QFETCH(bool, blocked);
    const SaveUserItem item = signIn();
    if (blocked) {
        // The session is bound to the account first and then denied, and the check on blocked()
        // confirms the state before the controller is created.
        awaitTask(AccountAccess::instance().bind(item));
        awaitTask(AccountAccess::instance().deny(item));
        QVERIFY(AccountAccess::instance().blocked());
    } else {
        m_platform->services->streams = std::make_shared<NoHostStreams>(m_platform->services->accounts);
    }
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());

    controller->playEpisodeAt(0);
    // Waited for only in the missing-host case, as the blocked one is not expected to show this
    // notice and the wait would run into its timeout.
    if (!blocked)
        QTRY_COMPARE(NoticeHost::instance().text(), AppStrings::of().missingPlayerLoginData());
    // The same episode again, awaited: attempts run in order, so the first has ended too.
    awaitTask(controller->playEpisode(controller->episodes()->episodes().first(), false));
    QCOMPARE(Navigator::instance().depth(), 1);
    QVERIFY(!controller->watched());
    QCOMPARE(watchedMarks(), (QStringList{"0", "0"}));
    // AccountAccess is one shared instance, so a block left in place would carry over into the
    // tests that follow.
    AccountAccess::instance().endSession();
}

void SeriesDetailsControllerTest::failedDatabaseWriteKeepsTheFlagAndOpensNoPlayer_data()
{
    QTest::addColumn<bool>("favourite");
    QTest::newRow("the favourite toggle") << true;
    QTest::newRow("the watched mark before playback") << false;
}

// Both actions write to the series table and must treat a failed write alike: the flag stays as it
// was, one line is logged and no page opens.
void SeriesDetailsControllerTest::failedDatabaseWriteKeepsTheFlagAndOpensNoPlayer()
{
    QFETCH(bool, favourite);
    signIn();
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    QTRY_VERIFY(!controller->loading());
    // The trigger makes SQLite abort each update of the series table with this message. It is
    // created after loading, so the page opens normally and just the later write fails.
    execOnFile(m_catalogue->path(), "CREATE TRIGGER refuse BEFORE UPDATE ON series "
                                    "BEGIN SELECT RAISE(ABORT, 'the disk said no'); END");

    if (favourite)
        awaitTask(controller->toggleFavouriteMark());
    else
        awaitTask(controller->playEpisode(controller->episodes()->episodes().first(), false));

    // The flag may change only after the write has succeeded, otherwise the page would show a mark
    // that the database does not have.
    QVERIFY(!controller->favourite());
    QVERIFY(!controller->watched());
    QCOMPARE(Navigator::instance().depth(), 1);
    const QStringList lines =
        m_log->lines().filter(favourite ? QStringLiteral("Changing the favourite mark failed")
                                        : QStringLiteral("Marking the series watched failed"));
    QCOMPARE(lines.size(), 1);
    // The database's own error text must not reach the log, so the trigger's message serves as a
    // marker to search for.
    QVERIFY2(!lines.first().contains(QLatin1String("the disk said no")), qPrintable(lines.first()));
}

// Toggles twice, so both directions are covered: on, with both rows of the series changed, and off
// again. No account is needed for this.
void SeriesDetailsControllerTest::favouriteToggleChangesTheRowAndTheFlag()
{
    const auto controller = controllerFor(kSeriesId);
    controller->start();
    awaitTask(controller->toggleFavouriteMark());
    QVERIFY(controller->favourite());
    QCOMPARE(queryOnFile(m_catalogue->path(), "SELECT is_favourite FROM series WHERE series_id = '301'"),
             (QStringList{"1", "1"}));
    awaitTask(controller->toggleFavouriteMark());
    QVERIFY(!controller->favourite());
}

void SeriesDetailsControllerTest::metadataOverridesTheProviderAndMergesTheSelectedSeason()
{
    signIn();
    useFakeMetadataService();
    const auto controller = controllerFor(kSeriesId);
    controller->setLanguageTag("en");
    controller->start();
    // The provider's answer and the metadata are awaited separately because they come from two
    // servers and may arrive in either order.
    QTRY_VERIFY(!controller->loading());
    QTRY_VERIFY(controller->hasMetadata());
    // The provider says 8.1, the service 8.2.
    QTRY_COMPARE(controller->rating(), QStringLiteral("8.2"));
    QVERIFY(controller->backdropUrl().startsWith(QString::fromUtf8(m_provider->metadataOrigin())));
    // The director is still the provider's, although metadata has replaced the rating.
    QCOMPARE(controller->director(), QStringLiteral("Marco Rossi"));
    // Season 1's episodes take the service's titles and running times.
    QTRY_VERIFY(controller->episodes()->episodes().first().duration.endsWith(" min"));
    QVERIFY(controller->episodes()->episodes().first().title != QStringLiteral("Harbor Lights S01E01"));
}

// The user leaves season 1 while its metadata is still on the way. When that answer comes in, it
// must change neither the stored season 1 episodes nor the selection.
void SeriesDetailsControllerTest::lateSeasonAnswerIsDroppedAfterAnotherSeasonWasChosen()
{
    signIn();
    const auto repository = useFakeMetadataService();
    // Holds the answer for season 1 alone, so the title's metadata and season 2 still come
    // through.
    m_provider->metadata().hold("/3/tv/8001/season/1");
    const auto controller = controllerFor(kSeriesId);
    controller->setLanguageTag("en");
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QTRY_VERIFY(controller->hasMetadata());
    // Makes sure that the season 1 request has reached the server before the season is changed.
    // Otherwise there might be no late answer to drop.
    QTRY_VERIFY(m_provider->metadata().inFlight() > 0);
    // Taken while the answer is held, so these are the provider's titles, the ones that must still
    // be there at the end.
    const QStringList seasonOne = titlesOf(SeriesSeasons::episodesOf(controller->episodesBySeason(), "1"));

    controller->selectSeason("2");
    // Season 2 is complete while season 1 is still held, which puts the two answers in the reverse
    // of the order they were asked for.
    QTRY_VERIFY(controller->episodes()->episodes().first().duration.endsWith(" min"));
    m_provider->metadata().release("/3/tv/8001/season/1");
    QTRY_COMPARE(m_provider->metadata().inFlight(), 0);
    // Season one asked again after the late answer was sent: once this one is back, the late one has
    // reached the page before it.
    QVERIFY(!awaitTask(repository->season(8001, 1, QStringLiteral("en"))).empty());

    QCOMPARE(titlesOf(SeriesSeasons::episodesOf(controller->episodesBySeason(), "1")), seasonOne);
    QCOMPARE(controller->selectedSeason(), QStringLiteral("2"));
}

// Metadata seasons are requested by number, and "Specials" is not one, so choosing it must give an
// empty list and send nothing.
void SeriesDetailsControllerTest::seasonKeyThatIsAWordNeverAsksForMetadata()
{
    signIn();
    useFakeMetadataService();
    const auto controller = controllerFor(kSeriesId);
    controller->setLanguageTag("en");
    controller->start();
    QTRY_VERIFY(controller->hasMetadata());
    // Season one's metadata has arrived: no request of the opening is left to come.
    QTRY_VERIFY(controller->episodes()->episodes().first().duration.endsWith(" min"));
    // Clears the requests made while opening, so the log read at the end holds just what the two
    // season choices caused.
    m_provider->clearRequestLogs();

    controller->selectSeason("Specials");
    QCOMPARE(controller->episodes()->rowCount(), 0);
    // A season chosen after it asks at once: once its answer is shown, a request for "Specials" would
    // have been logged before it.
    controller->selectSeason("2");
    QTRY_VERIFY(controller->episodes()->episodes().first().duration.endsWith(" min"));
    QStringList seasonPaths;
    for (const HttpRequest& request : m_provider->metadata().requestLog()) {
        if (request.path.contains("/season/"))
            seasonPaths.append(QString::fromUtf8(request.path));
    }
    // Comparing the whole list shows two things at once: season 2 was asked for exactly once, and
    // no request for "Specials" came before it.
    QCOMPARE(seasonPaths, QStringList{"/3/tv/8001/season/2"});
}

void SeriesDetailsControllerTest::ratingRules_data()
{
    QTest::addColumn<QString>("providerRating");
    QTest::addColumn<QByteArray>("metadata");
    QTest::addColumn<QString>("rating");

    QTest::newRow("metadata 7.46 shows 7.5")
        << "6" << QByteArray(R"({"id": 1, "vote_average": 7.46})") << "7.5";
    // 7.25 is an exact half in binary, so it tells rounding up (7.3) from rounding to even (7.2).
    QTest::newRow("metadata 7.25 shows 7.3, the one rule for halves")
        << "6" << QByteArray(R"({"id": 1, "vote_average": 7.25})") << "7.3";
    QTest::newRow("metadata 8.0 shows 8.0") << "6" << QByteArray(R"({"id": 1, "vote_average": 8})") << "8.0";
    QTest::newRow("metadata 0 keeps the provider's")
        << "6.4" << QByteArray(R"({"id": 1, "vote_average": 0})") << "6.4";
    QTest::newRow("no metadata rating keeps the provider's") << "6.4" << QByteArray(R"({"id": 1})") << "6.4";
    // An empty text counts as no rating, so the 5.5 set on the row in the test below survives both
    // later steps.
    QTest::newRow("an empty provider rating keeps the row's") << "" << QByteArray(R"({"id": 1})") << "5.5";
}

void SeriesDetailsControllerTest::ratingRules()
{
    QFETCH(QString, providerRating);
    QFETCH(QByteArray, metadata);
    QFETCH(QString, rating);
    Sery row;
    row.name = "Row";
    row.rating = "5.5";
    SeriesDetailsFields fields = SeriesDetailsFields::fromRow(row);
    // The nested braces build a JSON object with a single "rating" key. The row is passed along so
    // that an empty rating can fall back to it.
    fields.applyProviderInfo(Json{{"rating", providerRating.toStdString()}}, row);
    fields.applyMetadata(*MetadataDetails::over(Json::parse(metadata.toStdString())));
    QCOMPARE(fields.rating, rating);
}

// A QCoreApplication is enough here, because the controllers and models are tested without showing
// a page.
QTEST_GUILESS_MAIN(SeriesDetailsControllerTest)
#include "tst_series_details_controller.moc"
