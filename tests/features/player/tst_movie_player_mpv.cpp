/*
 * Plays a movie through MoviePlayerController in two end-to-end scenarios, one running to the end
 * of a clip and one resuming and closing early. Each first starts the provider and prepares its
 * media, then saves a login and seeds movie 201 in a catalogue file. Only after that is the
 * catalogue handed to the platform's services and the controller started. The engine works
 * asynchronously, so state is read from the controls through polls with a time limit. The closing
 * scenario finally reads the saved row straight from the file, after the controller is gone.
 */
#include "AccountsTestSupport.h"
#include "AwaitTask.h"
#include "CatalogueTestSupport.h"
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "MoviePlayerController.h"
#include "MpvTestSupport.h"
#include "core/database/CatalogueDatabases.h"
#include "core/player/MediaEngine.h"
#include "core/session/LocalStorageService.h"

#include <QtTest>

using namespace std::chrono_literals;
using namespace AccountsTestSupport;

// The movie player over real libmpv (null outputs) on the fake provider's 40-second clip: it resumes at
// the stored position and its closing save reaches the real catalogue file.
class MoviePlayerMpvTest : public QObject {
    Q_OBJECT

private slots:
    void resumesAtTheStoredPositionAndSavesOnClose();
    void movieThatPlaysToItsEndStaysEndedOnScreen_data();
    void movieThatPlaysToItsEndStaysEndedOnScreen();
};

// The run is made with two audio outputs, because the end of the clip has to look the same whether
// or not sound can be played.
void MoviePlayerMpvTest::movieThatPlaysToItsEndStaysEndedOnScreen_data()
{
    QTest::addColumn<bool>("audioDevice");
    QTest::newRow("audio output that works") << true;
    QTest::newRow("audio output that cannot start") << false;
}

void MoviePlayerMpvTest::movieThatPlaysToItsEndStaysEndedOnScreen()
{
    QFETCH(bool, audioDevice);
    fakeprovider::FakeProviderOptions options;
    // The login saved below uses this same name and password.
    options.accounts = {fakeprovider::FakeAccount::active("alice", "s3cret")};
    fakeprovider::FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));

    // Declared before the controller, so it outlives it: locals are destroyed in reverse order.
    FakePlatform platform;
    awaitTask(LocalStorageService().saveLoginResult(success(providerItem("star", "alice", "s3cret"))));
    CatalogueFile catalogue;
    {
        // The inner block lets this seeding handle go out of scope before the services are pointed
        // at the same file.
        const auto database = catalogue.open();
        awaitTask(database->insertMovies(listOf(movieModel("201", "Clip"))));
    }
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(catalogue.path());

    const QString audioOutput =
        audioDevice ? QStringLiteral("null") : MpvTestSupport::audioOutputThatCannotStart();
    auto controller = std::make_unique<MoviePlayerController>(
        PlayerControlsEnvironment{.player = MpvTestSupport::headlessPlayerWithAudio(audioOutput),
                                  .clock = Clock::system(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    PlayerControls* controls = controller->controls();
    MediaPlayer* player = controls->player();
    // Both spies are attached before start(), so an open or an error reported during the start
    // itself is counted too.
    QSignalSpy errors(player, &MediaPlayer::errorOccurred);
    QSignalSpy opens(player, &MediaPlayer::openStarted);
    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie.streamId = QStringLiteral("201");
    request->movie.name = QStringLiteral("Clip");
    request->host = provider.playerHost();
    request->containerExtension = QStringLiteral("mp4"); // the 5 s clip
    controller->start(request);

    // Playing is awaited first, so that the ended state polled next belongs to a clip that really
    // ran.
    QTRY_VERIFY_WITH_TIMEOUT(player->state().playing, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(player->state().ended, 20000);
    // The end and any error of it are told by one engine event: nothing of a failure can follow.
    QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().first().toString()));
    QVERIFY(!controls->hasError());
    QVERIFY(!controls->reconnecting());
    QVERIFY(!controls->isLoading());
    QVERIFY(!controls->isPlaying());
    QVERIFY(controller->overlay()->showControls());
    // A single open shows that the end was not taken for a lost stream and reopened.
    QCOMPARE(opens.size(), 1);
    // The position stays near the end of the 5 s clip instead of going back to zero; the last
    // second is left as slack.
    QVERIFY(controls->position() >= 4s);
}

void MoviePlayerMpvTest::resumesAtTheStoredPositionAndSavesOnClose()
{
    fakeprovider::FakeProviderOptions options;
    options.accounts = {fakeprovider::FakeAccount::active("alice", "s3cret")};
    fakeprovider::FakeProvider provider(options);
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QVERIFY2(provider.prepareMedia(), qPrintable(provider.error()));

    FakePlatform platform;
    awaitTask(LocalStorageService().saveLoginResult(success(providerItem("star", "alice", "s3cret"))));
    CatalogueFile catalogue;
    {
        const auto database = catalogue.open();
        awaitTask(database->insertMovies(listOf(movieModel("201", "Clip"))));
        // Seeds 20 s watched out of 40 s. The closing save has to write a higher number, otherwise
        // the final query could not tell a new save from this row.
        awaitTask(database->setMovieWatchProgress(StreamId("201"), 20, 40, 1));
    }
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(catalogue.path());

    auto controller = std::make_unique<MoviePlayerController>(
        PlayerControlsEnvironment{.player = awaitTask(MediaEngine::instance().createPlayer(
                                      MediaPlayerOptions{QStringLiteral("null"), QStringLiteral("null")})),
                                  .clock = Clock::system(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie.streamId = QStringLiteral("201");
    request->movie.name = QStringLiteral("Clip");
    request->host = provider.playerHost();
    request->containerExtension = QStringLiteral("m4v");
    request->resume = true;
    controller->start(request);

    PlayerControls* controls = controller->controls();
    // A duration above 30 s shows that the long clip is open, so the position polled next is
    // measured in the right media.
    QTRY_VERIFY_WITH_TIMEOUT(controls->duration() > 30s, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(controls->position() >= 20s, 20000);
    // The upper bound catches a jump that lands too far on: resuming at 20 s must not end up near
    // the end of the clip.
    QVERIFY(controls->position() < 30s);
    QVERIFY(!controls->hasError());
    // Playback has to move a full second past the stored 20 s, so that the closing save has at
    // least 21 to write.
    QTRY_VERIFY_WITH_TIMEOUT(controls->position() >= 21s, 10000);

    controller.reset(); // the closing save, then the database closes
    // The save may still be under way when reset() returns, so the row is polled for up to 5 s and
    // not read once.
    QTRY_VERIFY_WITH_TIMEOUT(
        queryOnFile(catalogue.path(), "SELECT watch_progress FROM movies WHERE stream_id = '201'")
                .value(0)
                .toLongLong() >= 21,
        5000);
    // The save must leave the length at 40 whole seconds, as seeded; the query gives it as text.
    QCOMPARE(
        queryOnFile(catalogue.path(), "SELECT watch_duration FROM movies WHERE stream_id = '201'").value(0),
        QStringLiteral("40"));
}

QTEST_MAIN(MoviePlayerMpvTest)
#include "tst_movie_player_mpv.moc"
