/*
 * Runs MovieDetailsController against a local provider server and a real catalogue database, and
 * checks what it shows, requests, logs and stores. init() builds the fixture and inserts the movie
 * rows before each test, and cleanup() tears it down. A test usually signs in, builds a controller
 * from a stored row, calls start(), and polls until loading() turns false before it looks at the
 * result. Playback tests go on through the resume question to the page pushed on Navigator, and
 * read is_watched back from the database file. Two tests control arrival order, one with a gated
 * metadata source and one by holding server paths, to show that the merged fields do not depend on
 * it.
 */
#include "DetailsControllerFixture.h"
#include "MovieDetailsController.h"

#include "core/identity/HostUrl.h"
#include "core/localization/AppStrings.h"
#include "core/metadata/MetadataDetailsVariant.h"
#include "core/player/PlayerRequests.h"

#include "LoopbackHttpServer.h"
#include <RouteFaults.h>

#include <QLoggingCategory>
#include <QtTest>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

// Metadata answered when the test opens the gate.
class GatedMetadata : public QObject, public TitleMetadataSource {
    Q_OBJECT
public:
    // Read when resolve() finishes, not when it is called, so it has to be filled in before
    // release().
    TitleMetadata answer;
    bool open = false;

    // Reports nothing stored, which leaves resolve(), and so the gate, as the one way to get the
    // answer from this source.
    QCoro::Task<std::optional<TitleMetadata>> cached(Kind, QString, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<TitleMetadata>> resolve(Kind, QString, QString) override
    {
        // The flag is checked before waiting because a signal emitted earlier is lost to a later
        // waiter. Without it, a resolve() that starts after release() would wait forever.
        if (!open)
            co_await qCoro(this, &GatedMetadata::opened);
        co_return answer;
    }
    void release()
    {
        // Set before the signal is emitted: calls already waiting are woken by opened(), and calls
        // made later see the flag and return at once.
        open = true;
        emit opened();
    }

signals:
    void opened();
};

} // namespace

// The fixture is a private base, so its members serve the tests without becoming part of the
// QObject's public interface. Qt Test runs the private slots in the order they are declared.
class MovieDetailsControllerTest : public QObject, private DetailsControllerFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void asksForTheMovieWithTheExactQuery();
    void fillsTheCastFromActorsAndPlaysMp4WithoutAnExtension();
    void sendsNothingWithoutAnAccount();
    void failedLoadLogsTheErrorKindOnly();
    void metadataWinsWhetherItComesBeforeOrAfterTheProviderAnswer_data();
    void metadataWinsWhetherItComesBeforeOrAfterTheProviderAnswer();
    void appMetadataRepositoryIsMergedInEitherArrivalOrder_data();
    void appMetadataRepositoryIsMergedInEitherArrivalOrder();
    void resumeAnswerDecidesTheResumeFlag_data();
    void resumeAnswerDecidesTheResumeFlag();
    void dismissedResumeQuestionCancelsPlayback();
    void missingHostShowsTheNoticeAndMarksNothing();
    void movieWithoutStreamIdPlaysTheTappedRow();
    void favouriteToggleChangesEveryRow();

private:
    void signIn();
    Movy movieRow(const QString& streamId);
    std::unique_ptr<MovieDetailsController> controllerFor(const QString& streamId);
};

void MovieDetailsControllerTest::initTestCase()
{
    // The rule matches every logging category whose name starts with "corvane." and holds for the
    // whole process, so setting it once before the first test is enough.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=true"));
}

void MovieDetailsControllerTest::init()
{
    // A failure here makes Qt Test skip the test function, so no test runs on a half-built
    // fixture.
    QVERIFY2(setUpDetails(), qPrintable(m_provider->error()));
    const auto database = m_catalogue->open();
    // Stream 201 is inserted twice, the rows differing in their third value (10 and 14). Checks on
    // marks rely on this pair to show that a change reaches both rows. Streams 205 and 206 serve
    // the cast and container extension checks.
    awaitTask(database->insertMovies(listOf(movieModel("201", "Silent Harbor (2014)", "10", "1", "7.4"),
                                            movieModel("201", "Silent Harbor (2014)", "14", "1", "7.4"),
                                            movieModel("205", "The Paper Crown (2016)"),
                                            movieModel("206", "Iron Compass (2020)"))));
}

void MovieDetailsControllerTest::cleanup()
{
    tearDownDetails();
}

// The provider's colours: an eight-digit theme and a five-digit dark colour.
void MovieDetailsControllerTest::signIn()
{
    // The qualified name is required: this class's own signIn() hides the one in the fixture, and
    // an unqualified call would not accept the argument.
    DetailsControllerFixture::signIn(
        nlohmann::ordered_json{{"colors", {{"theme", "#80A0B0C0"}, {"Dark", "12345"}}}});
}

Movy MovieDetailsControllerTest::movieRow(const QString& streamId)
{
    // The stream id must be one already in the catalogue, because the result is dereferenced
    // straight away. For 201, which has two rows, a single row comes back.
    return *awaitTask(m_catalogue->open()->getMovieByStreamId(streamId));
}

// Returns the controller with its row set but not started, so that a test can still look at the
// initial state or set the metadata source and language before it calls start().
std::unique_ptr<MovieDetailsController> MovieDetailsControllerTest::controllerFor(const QString& streamId)
{
    auto controller = std::make_unique<MovieDetailsController>();
    controller->setMovieRow(movieRow(streamId));
    return controller;
}

void MovieDetailsControllerTest::asksForTheMovieWithTheExactQuery()
{
    signIn();
    const auto controller = controllerFor("201");
    // loading() is already true before start(). That is what makes the later wait for !loading()
    // meaningful: it cannot pass before the load has run.
    QVERIFY(controller->loading());
    QCOMPARE(controller->title(), QStringLiteral("Silent Harbor (2014)"));
    controller->start();
    QTRY_VERIFY(!controller->loading());

    const QList<HttpRequest> requests = m_provider->player().requestLog();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, "GET");
    QVERIFY(requests.first().path.endsWith("/player_api.php"));
    const QList<QPair<QString, QString>> query{
        {"username", kUser}, {"password", kPassword}, {"action", "get_vod_info"}, {"vod_id", "201"}};
    // Comparing the decoded items as a list fixes their order as well as their names and values,
    // and an extra parameter would fail it too.
    QCOMPARE(requests.first().query().queryItems(QUrl::FullyDecoded), query);
    QVERIFY(!controller->plot().isEmpty());
    // Colours by the one rule: eight digits keep their alpha, five digits keep the default.
    QCOMPARE(controller->accentColor().rgba(), 0x80A0B0C0u);
    // rgba() packs a colour as alpha, red, green, blue, so the leading 0xFF means fully opaque,
    // while the theme colour above keeps its alpha of 0x80.
    QCOMPARE(controller->backgroundColor().rgba(), 0xFF151525u);
}

void MovieDetailsControllerTest::fillsTheCastFromActorsAndPlaysMp4WithoutAnExtension()
{
    signIn();
    const auto actors = controllerFor("205");
    const auto noExtension = controllerFor("206");
    actors->start();
    noExtension->start();
    // Both loads run at the same time, so the wait has to cover both controllers before either is
    // checked.
    QTRY_VERIFY(!actors->loading() && !noExtension->loading());

    QCOMPARE(actors->cast(), QStringLiteral("Anna Walker, Omar Haddad"));
    QCOMPARE(noExtension->fields().containerExtension, QStringLiteral("mp4"));
    QCOMPARE(noExtension->title(), QStringLiteral("Iron Compass (2020)"));
}

// There is no signIn() here. The load must still end, because a page that stayed in loading()
// would time out at the wait, and the title must remain the one from the row.
void MovieDetailsControllerTest::sendsNothingWithoutAnAccount()
{
    const auto controller = controllerFor("201");
    controller->start();
    QTRY_VERIFY(!controller->loading());
    QCOMPARE(m_provider->player().requestLog().size(), 0);
    QCOMPARE(controller->title(), QStringLiteral("Silent Harbor (2014)"));
}

void MovieDetailsControllerTest::failedLoadLogsTheErrorKindOnly()
{
    signIn();
    // The fault is tied to the action name and set before start(), so the request for the details
    // gets status 503.
    m_provider->setActionFault("get_vod_info", fakeprovider::faults::status(503));
    const auto controller = controllerFor("201");
    controller->start();
    QTRY_VERIFY(!controller->loading());

    const QStringList lines = m_log->lines().filter(QStringLiteral("Movie details load failed: "));
    // Exactly one line is expected, so a failure that was logged twice or not at all fails here,
    // before first() is used on the list.
    QCOMPARE(lines.size(), 1);
    // The password and the endpoint name are both part of the request URL. Looking for each shows
    // that neither the URL nor an error text quoting it ended up in the log line.
    QVERIFY2(!lines.first().contains(QLatin1String(kPassword)), qPrintable(lines.first()));
    QVERIFY2(!lines.first().contains(QLatin1String("player_api")), qPrintable(lines.first()));
    QCOMPARE(controller->title(), QStringLiteral("Silent Harbor (2014)"));
}

void MovieDetailsControllerTest::metadataWinsWhetherItComesBeforeOrAfterTheProviderAnswer_data()
{
    QTest::addColumn<bool>("metadataFirst");
    QTest::newRow("metadata before the provider answer") << true;
    QTest::newRow("metadata after the provider answer") << false;
}

// Runs once per arrival order and ends in one shared set of checks, so both orders must give the
// same fields.
void MovieDetailsControllerTest::metadataWinsWhetherItComesBeforeOrAfterTheProviderAnswer()
{
    QFETCH(bool, metadataFirst);
    signIn();
    auto metadata = std::make_shared<GatedMetadata>();
    metadata->answer.title = QStringLiteral("Silent Harbor");
    metadata->answer.overview = QStringLiteral("Metadata plot");
    metadata->answer.runtimeMinutes = 95;
    metadata->answer.rating = 8.04;
    // Opening the gate before the controller exists means its resolve() call returns without
    // waiting. In the other case the gate stays shut until the provider's answer has been shown.
    if (metadataFirst)
        metadata->release();
    const auto controller = controllerFor("201");
    // The source and the language tag are set before start(), so the load begins with both in
    // place.
    controller->setMetadataSource(metadata);
    controller->setLanguageTag(QStringLiteral("en"));
    controller->start();
    if (metadataFirst)
        QTRY_VERIFY(controller->hasMetadata());
    QTRY_VERIFY(!controller->loading());
    if (!metadataFirst) {
        // With the gate still shut, the page must show the provider's values alone. This proves
        // that the metadata checked below really arrived second.
        QVERIFY(!controller->hasMetadata());
        QVERIFY(controller->plot() != QStringLiteral("Metadata plot"));
        metadata->release();
        QTRY_VERIFY(controller->hasMetadata());
    }

    QCOMPARE(controller->title(), QStringLiteral("Silent Harbor"));
    QCOMPARE(controller->plot(), QStringLiteral("Metadata plot"));
    // The metadata's number of minutes is formatted here, 95 becoming "95 min", and the rating
    // below is cut to one decimal, 8.04 becoming "8.0".
    QCOMPARE(controller->duration(), QStringLiteral("95 min"));
    QCOMPARE(controller->ratingText(), QStringLiteral("8.0"));
    QVERIFY(!controller->director().isEmpty()); // the provider's
}

void MovieDetailsControllerTest::appMetadataRepositoryIsMergedInEitherArrivalOrder_data()
{
    QTest::addColumn<bool>("metadataFirst");
    QTest::newRow("stored metadata before the provider answer") << true;
    QTest::newRow("resolved metadata after the provider answer") << false;
}

// Covers the same merge as the gated test, but through the repository and its HTTP service, with
// the order forced by holding one of the two servers.
void MovieDetailsControllerTest::appMetadataRepositoryIsMergedInEitherArrivalOrder()
{
    QFETCH(bool, metadataFirst);
    signIn();
    const std::shared_ptr<MetadataRepository> repository = useFakeMetadataService();
    // Resolving ahead of time stores the details in the repository, so the controller can get them
    // while the provider's answer is still held back.
    if (metadataFirst)
        QVERIFY(awaitTask(repository->resolve(MetadataType::Movie, "Silent Harbor (2014)", "en")));

    // The server held is the one whose answer has to come second: the provider when metadata goes
    // first, the metadata service otherwise.
    LoopbackHttpServer& held = metadataFirst ? m_provider->player() : m_provider->metadata();
    const QByteArray heldPath = metadataFirst ? "/player_api.php" : "/3/";
    held.hold(heldPath);
    const auto controller = controllerFor("201"); // takes the repository from the app's services
    controller->setLanguageTag(QStringLiteral("en"));
    controller->start();
    if (metadataFirst) {
        QTRY_VERIFY(controller->hasMetadata());
        // Still loading while metadata is already shown: this confirms that the provider's answer
        // is outstanding and that the intended order took place.
        QVERIFY(controller->loading());
    } else {
        QTRY_VERIFY(!controller->loading());
        QVERIFY(!controller->hasMetadata());
        QCOMPARE(controller->title(), QStringLiteral("Silent Harbor (2014)"));
    }
    // Taken before the held answer is let go. When metadata comes second this is the provider's
    // director. When it comes first the provider has not answered yet, which is why the value is
    // compared in just one of the cases.
    const QString providerDirector = controller->director();
    held.release(heldPath);
    // Both conditions are awaited together because, depending on the case, a different one of them
    // is still open at this point.
    QTRY_VERIFY(controller->hasMetadata() && !controller->loading());

    // The expected values come from the repository's own stored copy instead of literals. By now
    // both orders have stored it, so cached() has something to return.
    const std::optional<MetadataDetails> expected =
        awaitTask(repository->cached(MetadataType::Movie, "Silent Harbor (2014)", "en"));
    QVERIFY(expected && !expected->overview().isEmpty());

    QCOMPARE(controller->title(), expected->title());
    QCOMPARE(controller->plot(), expected->overview());
    QCOMPARE(controller->posterUrl(), *expected->poster());
    QCOMPARE(controller->releaseDate(), expected->releaseDate());
    QCOMPARE(controller->genre(), expected->genres());
    QCOMPARE(controller->duration(), QString::number(*expected->runtime()) + QStringLiteral(" min"));
    QVERIFY(!controller->metadataGenres().isEmpty());
    QCOMPARE(metadataDetailsFrom(controller->metadata())->id(), expected->id());
    QVERIFY(!controller->director().isEmpty());
    if (!metadataFirst)
        QCOMPARE(controller->director(), providerDirector); // the provider's, never the metadata's
}

void MovieDetailsControllerTest::resumeAnswerDecidesTheResumeFlag_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("resume");
    // The enum values travel as int, which matches the column type declared above and can be
    // passed straight to answerResumeQuestion().
    QTest::newRow("Continue resumes") << int(MovieDetailsController::Continue) << true;
    QTest::newRow("Start Over starts from the beginning") << int(MovieDetailsController::StartOver) << false;
}

// Follows one playback from the saved position to the player page. The answer must change the
// request's resume flag and nothing else that is checked here.
void MovieDetailsControllerTest::resumeAnswerDecidesTheResumeFlag()
{
    QFETCH(int, answer);
    QFETCH(bool, resume);
    signIn();
    const auto controller = controllerFor("201");
    controller->start();
    QTRY_VERIFY(!controller->loading());
    // Progress saved while the page was open: the re-read before playing finds it.
    execOnFile(m_catalogue->path(), "UPDATE movies SET watch_progress = 300 WHERE stream_id = '201'");

    controller->playMovie();
    QTRY_VERIFY(controller->resumeQuestionOpen());
    // Opening the question must not mark the movie yet. DISTINCT folds the two rows of stream 201
    // into one value, so a single "0" means neither is marked; if one were marked, two values
    // would come back.
    QCOMPARE(
        queryOnFile(m_catalogue->path(), "SELECT DISTINCT is_watched FROM movies WHERE stream_id = '201'"),
        QStringList{"0"});
    controller->answerResumeQuestion(answer);

    // The details page counts as depth 1, so 2 means that one page, the player, was pushed.
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page page = Navigator::instance().pages().constLast();
    QCOMPARE(page.url, Pages::moviePlayer());
    // The request travels as a page property and has to be converted back to its type. The check
    // that follows guards the dereferences after it.
    const MoviePlayerRequestPtr request =
        playerRequestFrom<MoviePlayerRequest>(page.properties.value("request"));
    QVERIFY(request);
    QCOMPARE(request->resume, resume);
    QCOMPARE(request->movie.streamId, QStringLiteral("201"));
    QCOMPARE(request->containerExtension, QStringLiteral("mp4"));
    // The expected host goes through the same normalisation, so the comparison does not depend on
    // how the fixture spells the address.
    QCOMPARE(request->host, HostUrl::normalize(m_provider->playerHost()));
    QVERIFY(controller->watched());
    QCOMPARE(
        queryOnFile(m_catalogue->path(), "SELECT DISTINCT is_watched FROM movies WHERE stream_id = '201'"),
        QStringList{"1"});
}

void MovieDetailsControllerTest::dismissedResumeQuestionCancelsPlayback()
{
    signIn();
    // Written before controllerFor() reads the row, so here the controller holds the progress from
    // the start, unlike the test above, where it is saved later.
    execOnFile(m_catalogue->path(), "UPDATE movies SET watch_progress = 300 WHERE stream_id = '201'");
    const auto controller = controllerFor("201");
    controller->start();
    QTRY_VERIFY(!controller->loading());

    // What playMovie() starts, held so the test can wait for the attempt to end.
    QCoro::Task<void> playing = controller->play();
    QTRY_VERIFY(controller->resumeQuestionOpen());
    controller->answerResumeQuestion(MovieDetailsController::Dismissed);
    // Nothing visible happens after a dismissal, so there is no state to poll for. Waiting for the
    // task to end keeps the checks below from passing just because playback had not got that far.
    awaitTask(std::move(playing));

    QCOMPARE(Navigator::instance().depth(), 1);
    QVERIFY(!controller->watched());
    QCOMPARE(
        queryOnFile(m_catalogue->path(), "SELECT DISTINCT is_watched FROM movies WHERE stream_id = '201'"),
        QStringList{"0"});
}

void MovieDetailsControllerTest::missingHostShowsTheNoticeAndMarksNothing()
{
    signIn();
    // The stream service is swapped before the controller is created and started, so playback
    // finds no host although an account is signed in.
    m_platform->services->streams = std::make_shared<NoHostStreams>(m_platform->services->accounts);
    const auto controller = controllerFor("201");
    controller->start();
    QTRY_VERIFY(!controller->loading());

    controller->playMovie();
    // The notice is the sign that the attempt got as far as the missing host. The depth and the
    // watched marks are checked after it, and both must be untouched.
    QTRY_COMPARE(NoticeHost::instance().text(), AppStrings::of().missingPlayerLoginData());

    QCOMPARE(Navigator::instance().depth(), 1);
    QVERIFY(!controller->watched());
    QCOMPARE(
        queryOnFile(m_catalogue->path(), "SELECT DISTINCT is_watched FROM movies WHERE stream_id = '201'"),
        QStringList{"0"});
}

// Two rows share an empty stream id, so a lookup by id cannot tell them apart. The controller has
// to keep to the row it was given, both for its own name and for the player request.
void MovieDetailsControllerTest::movieWithoutStreamIdPlaysTheTappedRow()
{
    signIn();
    awaitTask(m_catalogue->open()->insertMovies(
        listOf(movieModel("", "Empty Id One (2001)", "1", "1"), movieModel("", "Empty Id Two (2002)", "1", "2"))));
    std::optional<Movy> tapped;
    for (const Movy& row : awaitTask(m_catalogue->open()->getAllMovies())) {
        // The second of the two inserted rows is picked on purpose: code that fell back to the
        // first row with an empty id would play "Empty Id One (2001)" and fail.
        if (row.name == QLatin1String("Empty Id Two (2002)"))
            tapped = row;
    }
    QVERIFY(tapped);
    MovieDetailsController controller;
    controller.setMovieRow(*tapped);
    controller.start();
    QTRY_VERIFY(!controller.loading());

    controller.playMovie();
    QTRY_COMPARE(Navigator::instance().depth(), 2);
    const MoviePlayerRequestPtr request =
        playerRequestFrom<MoviePlayerRequest>(Navigator::instance().pages().constLast().properties.value("request"));
    QVERIFY(request);
    QCOMPARE(request->movie.name, QStringLiteral("Empty Id Two (2002)"));
    QCOMPARE(controller.movieName(), QStringLiteral("Empty Id Two (2002)"));
}

// Works without signing in, since the mark lives in the local catalogue. The toggle is awaited, so
// the write has finished before the file is queried.
void MovieDetailsControllerTest::favouriteToggleChangesEveryRow()
{
    const auto controller = controllerFor("201");
    controller->start();
    awaitTask(controller->toggleFavouriteMark());
    QVERIFY(controller->favourite());
    // There is no DISTINCT in this query, so it gives one value per row: two rows for stream 201,
    // two "1" values.
    QCOMPARE(queryOnFile(m_catalogue->path(), "SELECT is_favourite FROM movies WHERE stream_id = '201'"),
             (QStringList{"1", "1"}));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT classes are defined in this source file.
QTEST_GUILESS_MAIN(MovieDetailsControllerTest)
#include "tst_movie_details_controller.moc"
