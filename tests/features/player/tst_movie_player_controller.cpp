/*
 * Runs the movie player's controller against a fake engine, a hand-moved clock, saved account
 * records and a catalogue file on disk. init() prepares the account and one movie, start() builds
 * engine, controller and request, and runUntil() turns the event loop and the clock together until
 * a condition holds. Outcomes are read from the engine's call list, from the controls' state and
 * straight from the movie's row in the file. Stored progress, clip length and the refused check
 * have to be set before start(), because the controller uses them while opening.
 */
#include "AccountsTestSupport.h"
#include "AwaitTask.h"
#include "CatalogueTestSupport.h"
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "ManualClock.h"
#include "MoviePlayerController.h"
#include "core/database/CatalogueDatabases.h"
#include "core/session/LocalStorageService.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using namespace AccountsTestSupport;

namespace {

// The blank in it matters: the stream address has to carry it percent-encoded.
const QString kPassword = QStringLiteral("s3cret pw");
const QString kHost = QStringLiteral("http://provider.test:8080");

// An engine that refuses every seek.
class SeekRefusingPlayer : public FakeMediaPlayer {
public:
    // Does not pass the call on to the base class, so a refused seek leaves no entry in the
    // engine's call list.
    QCoro::Task<void> seek(std::chrono::milliseconds) override
    {
        throw MediaPlayerError("the fake engine refused to seek");
        // Never reached, but its presence makes the function a coroutine. The exception is then
        // kept in the task and surfaces where the task is awaited, not at the call itself.
        co_return;
    }
};

// Global because a Qt message handler is a plain function pointer and cannot carry a test object
// with it. Tests clear it before they install the handler.
QStringList g_log;

// Stands in for the previous handler while installed, so messages are gathered here and not passed
// on.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

} // namespace

// The movie player's controller over the fake engine in virtual time, with the real account records,
// stream addresses and a real catalogue file.
class MoviePlayerControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheMovieAddressInItsOrderAndMarksItWatched();
    void addressThatCannotBeBuiltShowsTheErrorWithoutReconnect();
    void resumeTarget_data();
    void resumeTarget();
    void saveRuleAndItsBoundary_data();
    void saveRuleAndItsBoundary();
    void refusedPlaybackStopsEachPointQuietly_data();
    void refusedPlaybackStopsEachPointQuietly();
    void closingDuringAnOpenContinuesNothing();
    void reconnectResumesWhereTheMovieWasWhateverTheResumeChoice();
    void retryResumesFromTheStoredProgressWhenNothingPlayed();
    void resumeWithoutADurationLogsOneCleanLine();
    void failedSeekWhileResumingIsNotAnOpenFailure();
    void leavingSavesThenAsksToLeaveAndClosingSavesBeforeTheDatabaseCloses();
    void logLinesHoldNeitherAddressNorPassword();

private:
    // Takes over the given engine, or makes a plain one when it is null. The returned reference is
    // valid until m_controller is reset.
    MoviePlayerController& start(bool resume, std::unique_ptr<FakeMediaPlayer> player = nullptr,
                                 QString host = kHost);
    // Turns the event loop and virtual time until `done` holds.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds step = 50ms);
    void storeProgress(qint64 seconds);
    QString storedColumn(const QString& column) const;
    QList<qint64> seeks() const;

    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<CatalogueFile> m_catalogue;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<MoviePlayerController> m_controller;
    // Not an owner: the engine belongs to the controller's environment, and this turns null once
    // the engine is deleted, which the closing test relies on.
    QPointer<FakeMediaPlayer> m_player;
    // Counts the calls of ensurePlayback since init(), whether they were allowed or refused.
    int m_accessChecks = 0;
    int m_refuseAt = 0; // the access check that refuses, counted from 1; 0: none
    // Read at the moment the engine opens, so a change made before start() takes effect.
    std::chrono::milliseconds m_clipDuration{6000s};
};

// Qt Test uses one object for all tests and data rows, so the counters and the clip length must be
// put back here as well as the fixtures rebuilt.
void MoviePlayerControllerTest::init()
{
    m_platform = std::make_unique<FakePlatform>();
    awaitTask(LocalStorageService().saveLoginResult(success(providerItem("star", "alice", kPassword))));
    m_catalogue = std::make_unique<CatalogueFile>();
    awaitTask(m_catalogue->open()->insertMovies(listOf(movieModel("77", "Film"))));
    // The service opens the same file that storeProgress() and storedColumn() use, so tests can
    // prepare and check rows behind the controller's back.
    m_platform->services->catalogue = std::make_shared<CatalogueDatabases>(m_catalogue->path());
    m_clock = std::make_shared<ManualClock>();
    m_accessChecks = 0;
    m_refuseAt = 0;
    m_clipDuration = 6000s;
}

void MoviePlayerControllerTest::cleanup()
{
    // The controller goes first because closing it starts a save. The short real wait gives that
    // write and the engine's disposal time before the file and the platform go away.
    m_controller.reset();
    QTest::qWait(20);
    m_catalogue.reset();
    m_platform.reset();
}

MoviePlayerController& MoviePlayerControllerTest::start(bool resume, std::unique_ptr<FakeMediaPlayer> player,
                                                        QString host)
{
    if (!player)
        player = std::make_unique<FakeMediaPlayer>();
    // Taken before the engine is moved into the environment below.
    m_player = player.get();
    // The clip plays at once and knows its length.
    player->onOpen = [this](FakeMediaPlayer& engine) { engine.reportDuration(m_clipDuration); };
    m_controller = std::make_unique<MoviePlayerController>(PlayerControlsEnvironment{
        .player = std::move(player), .clock = m_clock, .access = nullptr, .ensurePlayback = [this] {
            // Counting before comparing makes the first check number 1, so a m_refuseAt of 0
            // matches none. Just the one chosen check is refused, and later ones are allowed
            // again.
            ++m_accessChecks;
            return m_accessChecks != m_refuseAt;
        }});
    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie.streamId = QStringLiteral("77");
    request->movie.name = QStringLiteral("Film");
    request->host = host;
    request->containerExtension = QStringLiteral("mp4");
    request->resume = resume;
    m_controller->start(request);
    return *m_controller;
}

// Returns whether the condition was met. Each round gives 5 ms of real time to work that does not
// follow the manual clock, then one virtual step. The limit of 400 rounds makes 400 × 50 ms = 20 s
// of virtual time by default, so a condition that is always false serves as a way to let that much
// time pass.
bool MoviePlayerControllerTest::runUntil(const std::function<bool()>& done, std::chrono::milliseconds step)
{
    for (int round = 0; round < 400; ++round) {
        if (done())
            return true;
        QTest::qWait(5);
        m_clock->advance(step);
    }
    return done();
}

// Writes the row directly, with a fixed length of 6000 s, whatever clip length the engine will
// report later.
void MoviePlayerControllerTest::storeProgress(qint64 seconds)
{
    awaitTask(m_catalogue->open()->setMovieWatchProgress(StreamId("77"), seconds, 6000, 1));
}

// Asks the file itself and not the controller, so a value seen here has really been written. The
// column name is pasted into the text because SQL cannot bind an identifier as a parameter.
QString MoviePlayerControllerTest::storedColumn(const QString& column) const
{
    return queryOnFile(m_catalogue->path(),
                       QStringLiteral("SELECT %1 FROM movies WHERE stream_id = '77'").arg(column))
        .value(0);
}

// The targets in milliseconds, in call order and with repeats kept, since a resume is expected to
// seek twice.
QList<qint64> MoviePlayerControllerTest::seeks() const
{
    QList<qint64> list;
    for (const auto& call : m_player->calls) {
        if (call.name == QLatin1String("seek"))
            list.append(call.arguments.first().toLongLong());
    }
    return list;
}

void MoviePlayerControllerTest::opensTheMovieAddressInItsOrderAndMarksItWatched()
{
    start(false);
    QVERIFY(runUntil([this] { return m_player->count("play") > 0; }));
    QCOMPARE(m_player->openedUrl, QStringLiteral("http://provider.test:8080/movie/alice/s3cret%20pw/77.mp4"));
    // Whatever played before is stopped and the volume is set before the new address is opened.
    QCOMPARE(m_player->callNames().mid(0, 3), (QStringList{"stop", "volume", "open"}));
    QCOMPARE(storedColumn("is_watched"), QStringLiteral("1"));
    QVERIFY(!m_controller->controls()->hasError());
}

// Without a host there is no address to open. The error appears, the engine is not asked to open
// anything, and no reconnect is started.
void MoviePlayerControllerTest::addressThatCannotBeBuiltShowsTheErrorWithoutReconnect()
{
    MoviePlayerController& controller = start(true, nullptr, QString());
    QVERIFY(runUntil([&] { return controller.controls()->hasError(); }));
    QVERIFY(!controller.controls()->reconnecting());
    QCOMPARE(m_player->count("open"), 0);
}

void MoviePlayerControllerTest::resumeTarget_data()
{
    QTest::addColumn<bool>("resume");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QList<qint64>>("seeks"); // milliseconds, each sought twice

    QTest::newRow("stored position") << true << qint64(100) << qint64(6000)
                                     << QList<qint64>{100'000, 100'000};
    // A stored 7000 s lies past the 6000 s length, so the target becomes 6000 - 8 = 5992 s. The
    // next row shows that a position equal to the length is treated the same way.
    QTest::newRow("beyond the end: 8 s before it")
        << true << qint64(7000) << qint64(6000) << QList<qint64>{5'992'000, 5'992'000};
    QTest::newRow("exactly the end: 8 s before it")
        << true << qint64(6000) << qint64(6000) << QList<qint64>{5'992'000, 5'992'000};
    // 6 s is past the 5 s length, and 5 - 8 would fall before the start, so no target is left.
    QTest::newRow("too short a movie: no seek") << true << qint64(6) << qint64(5) << QList<qint64>{};
    QTest::newRow("zero: no seek") << true << qint64(0) << qint64(6000) << QList<qint64>{};
    QTest::newRow("from the beginning: no seek") << false << qint64(100) << qint64(6000) << QList<qint64>{};
}

void MoviePlayerControllerTest::resumeTarget()
{
    QFETCH(bool, resume);
    QFETCH(qint64, stored);
    QFETCH(qint64, duration);
    QFETCH(QList<qint64>, seeks);

    // The row for zero relies on the freshly inserted movie, whose progress is still 0.
    if (stored > 0)
        storeProgress(stored);
    m_clipDuration = std::chrono::seconds(duration);
    start(resume);
    QVERIFY(runUntil([this] { return m_player->count("play") > 0; }));
    // 400 rounds of 100 ms are 40 s of virtual time, so a third seek, or one where none is
    // expected, would have shown up.
    runUntil([] { return false; }, 100ms); // past every poll and the second seek
    // The fetched column hides the method of the same name, hence the explicit this.
    QCOMPARE(this->seeks(), seeks);
}

void MoviePlayerControllerTest::saveRuleAndItsBoundary_data()
{
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("stored"); // progress/duration after a tick; "-" nothing written

    QTest::newRow("below one second") << qint64(900) << qint64(100'000) << "-";
    // With a length of 100 s the limit is 100 - 5 = 95: second 94 is below it and is stored, while
    // 95 in the next row is not.
    QTest::newRow("d - 6") << qint64(94'000) << qint64(100'000) << "94/100";
    QTest::newRow("d - 5 is not stored") << qint64(95'000) << qint64(100'000) << "-";
    QTest::newRow("past d - 5") << qint64(99'000) << qint64(100'000) << "-";
    // With a length of 0 the upper limit is not applied; otherwise 0 - 5 would rule out every
    // position.
    QTest::newRow("no duration: any second") << qint64(3'000) << qint64(0) << "3/0";
}

void MoviePlayerControllerTest::saveRuleAndItsBoundary()
{
    QFETCH(qint64, positionMs);
    QFETCH(qint64, durationMs);
    QFETCH(QString, stored);

    m_clipDuration = std::chrono::milliseconds(durationMs);
    start(false);
    QVERIFY(runUntil([this] { return m_player->count("play") > 0; }));
    m_player->reportDuration(std::chrono::milliseconds(durationMs));
    m_player->reportPosition(std::chrono::milliseconds(positionMs));
    // Awaited directly, so the row can be read at once without waiting for a timed save.
    awaitTask(m_controller->saveProgress());
    const QString row = storedColumn("watch_progress") + "/" + storedColumn("watch_duration");
    // An untouched row reads 0/0, which is what "-" in the data stands for.
    QCOMPARE(row, stored == "-" ? QStringLiteral("0/0") : stored);
}

// The three checks sit at different depths of the opening. The third comes after the open and
// after the movie is marked watched, so that row expects one open and a watched flag of 1 although
// nothing plays.
void MoviePlayerControllerTest::refusedPlaybackStopsEachPointQuietly_data()
{
    QTest::addColumn<int>("refuseAt");
    QTest::addColumn<int>("opens");
    QTest::addColumn<QString>("watched");
    QTest::newRow("at the start") << 1 << 0 << "0";
    QTest::newRow("before opening") << 2 << 0 << "0";
    QTest::newRow("before playing") << 3 << 1 << "1";
}

void MoviePlayerControllerTest::refusedPlaybackStopsEachPointQuietly()
{
    QFETCH(int, refuseAt);
    QFETCH(int, opens);
    QFETCH(QString, watched);

    m_refuseAt = refuseAt;
    MoviePlayerController& controller = start(true);
    // A refusal shows neither an error nor a reconnect, so the check counter is the sign that the
    // point was reached.
    QVERIFY(runUntil([this, refuseAt] { return m_accessChecks >= refuseAt; }));
    // Later checks would be allowed again, so an opening that carried on after the refusal would
    // get as far as playing in this time.
    runUntil([] { return false; }, 50ms);
    QCOMPARE(m_player->count("open"), opens);
    QCOMPARE(m_player->count("play"), 0);
    QVERIFY(!controller.controls()->hasError());
    QVERIFY(!controller.controls()->reconnecting());
    QCOMPARE(storedColumn("is_watched"), watched);
}

// Closes the controller between the engine's first stop and its open, then shows that the rest of
// the sequence does not run: the movie stays unwatched and the engine is deleted.
void MoviePlayerControllerTest::closingDuringAnOpenContinuesNothing()
{
    auto player = std::make_unique<FakeMediaPlayer>();
    player->latency = 100ms;
    start(true, std::move(player));
    // Steps of 1 ms instead of 50 keep virtual time almost still, so the controller is caught
    // early in the opening.
    QVERIFY(runUntil([this] { return m_player && m_player->count("stop") > 0; }, 1ms));
    m_controller.reset();
    QTest::qWait(400);
    QCOMPARE(storedColumn("is_watched"), QStringLiteral("0"));
    QVERIFY(!m_player); // disposed and gone
}

// Three candidates compete for the target: the start of the movie as chosen, the stored 1200 s and
// the 3000 s reached in playback. The reconnect has to take the last.
void MoviePlayerControllerTest::reconnectResumesWhereTheMovieWasWhateverTheResumeChoice()
{
    storeProgress(1200);
    MoviePlayerController& controller = start(false); // started from the beginning
    QVERIFY(runUntil([this] { return m_player->count("play") > 0; }));
    QVERIFY(seeks().isEmpty());
    m_player->reportPosition(3000s); // 50 minutes in
    m_player->reportError("the stream broke");
    QCOMPARE(controller.controls()->reconnectAttempt(), 1);
    // Leaves just the calls of the reconnect in the list, so the two seeks counted next belong to
    // it.
    m_player->calls.clear();
    QVERIFY(runUntil([this] { return seeks().size() == 2; }));
    QCOMPARE(seeks(), (QList<qint64>{3'000'000, 3'000'000}));
    awaitTask(controller.saveProgress());
    QCOMPARE(storedColumn("watch_progress"), QStringLiteral("3000"));
}

// The open failed before any position was reported, so the retry falls back to the stored 500 s,
// even though the movie was started without resuming.
void MoviePlayerControllerTest::retryResumesFromTheStoredProgressWhenNothingPlayed()
{
    storeProgress(500);
    auto player = std::make_unique<FakeMediaPlayer>();
    player->failOpen = true;
    MoviePlayerController& controller = start(false, std::move(player));
    QVERIFY(runUntil([&] { return controller.controls()->hasError(); }));
    QCOMPARE(controller.controls()->reconnectAttempt(), 1);
    controller.controls()->retry(); // resumes after polls in virtual time: not awaited here
    QVERIFY(runUntil([this] { return seeks().size() == 2; }));
    QCOMPARE(seeks().first(), 500'000);
}

// A seek that throws during a resume is logged and goes no further: no error view, no reconnect
// and no second open.
void MoviePlayerControllerTest::failedSeekWhileResumingIsNotAnOpenFailure()
{
    storeProgress(100);
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    MoviePlayerController& controller = start(true, std::make_unique<SeekRefusingPlayer>());
    const bool logged = runUntil([] {
        return std::any_of(g_log.begin(), g_log.end(),
                           [](const QString& line) { return line.contains("Could not seek movie 77"); });
    });
    // Lets another 20 s of virtual time pass, so an error or reconnect that follows the log line
    // late is still noticed.
    runUntil([] { return false; });
    // Put back before the first check, because a failing QVERIFY returns from the function at once
    // and would leave the capturing handler installed for later tests.
    qInstallMessageHandler(previous);
    QVERIFY(logged);
    QVERIFY(!controller.controls()->hasError());
    QVERIFY(!controller.controls()->reconnecting());
    QCOMPARE(m_player->count("open"), 1);
}

// With a length of 0 the resume gives up waiting, seeks nowhere and leaves one log line, without
// raising an error.
void MoviePlayerControllerTest::resumeWithoutADurationLogsOneCleanLine()
{
    storeProgress(100);
    m_clipDuration = 0s; // the engine never tells the length
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    MoviePlayerController& controller = start(true);
    const bool logged =
        runUntil([] { return !g_log.filter(QStringLiteral("duration was not ready")).isEmpty(); });
    qInstallMessageHandler(previous);
    QVERIFY(logged);
    // Word for word: no blank before the semicolon.
    QCOMPARE(g_log.filter(QStringLiteral("duration was not ready")),
             QStringList{QStringLiteral("⚠️ Could not seek movie 77; duration was not ready")});
    QVERIFY(seeks().isEmpty());
    QVERIFY(!controller.controls()->hasError());
}

// Covers both ways out. Leaving through the controls can be awaited, so its save is read directly;
// closing by destroying the controller starts a save that nobody awaits.
void MoviePlayerControllerTest::leavingSavesThenAsksToLeaveAndClosingSavesBeforeTheDatabaseCloses()
{
    MoviePlayerController& controller = start(false);
    QVERIFY(runUntil([this] { return m_player->count("play") > 0; }));
    QSignalSpy leaving(controller.controls(), &PlayerControls::exitRequested);
    m_player->reportPosition(120s);
    awaitTask(controller.controls()->exitPlayerTask());
    QCOMPARE(leaving.size(), 1);
    QCOMPARE(storedColumn("watch_progress"), QStringLiteral("120"));

    m_player->reportPosition(130s);
    m_controller.reset(); // the write started on closing is queued before the database closes
    // Polls the file, since the write may still be under way when reset() returns.
    QTRY_COMPARE(storedColumn("watch_progress"), QStringLiteral("130"));
}

// Takes the movie through opening, resuming, saving, an engine error and closing while messages
// are captured, so the lines of each stage are searched.
void MoviePlayerControllerTest::logLinesHoldNeitherAddressNorPassword()
{
    storeProgress(100);
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    start(true);
    runUntil([this] { return seeks().size() == 2; });
    m_player->reportPosition(200s);
    awaitTask(m_controller->saveProgress());
    m_player->reportError("broken");
    m_controller.reset();
    QTest::qWait(20);
    qInstallMessageHandler(previous);
    // Proves that the capture worked; with an empty log the loop below would pass without checking
    // anything.
    QVERIFY(g_log.join('\n').contains("Opening movie stream 77"));
    for (const QString& line : std::as_const(g_log)) {
        // The piece searched for ends before the blank, so it matches the password both as typed
        // and as encoded in the address.
        QVERIFY2(!line.contains("s3cret"), qPrintable(line));
        QVERIFY2(!line.contains("/movie/"), qPrintable(line));
    }
}

QTEST_MAIN(MoviePlayerControllerTest)
#include "tst_movie_player_controller.moc"
