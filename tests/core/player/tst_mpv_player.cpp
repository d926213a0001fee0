/*
 * Drives real headless libmpv players through the MediaPlayer interface: opening, seeking, tracks,
 * stopping, errors, disposal and what reaches the logs. initTestCase builds the log chain and then
 * starts the fake provider, which the tests share. Each test makes its own player in m_player, and
 * cleanup destroys it and clears the provider's faults and request log. Commands are awaited as
 * coroutines, but their effect often arrives in a later engine event, so the tests go on polling
 * state() or signal spies up to a time limit.
 */
#include "AwaitTask.h"
#include "MpvTestSupport.h"
#include "core/logging/Logging.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace MpvTestSupport;

namespace {

// An upper limit only: the polling macros go on as soon as their condition holds, so a generous
// value costs time only when a test fails.
constexpr int kStartLimitMs = 20000;

QStringList g_logLines;
// The handler that captureLine replaced, kept so that lines still reach Qt Test's own log; null
// until initTestCase runs.
QtMessageHandler g_testLog = nullptr;
// Sits behind the redacting handler: sees each line as the app's sinks would.
void captureLine(QtMsgType type, const QMessageLogContext& context, const QString& line)
{
    g_logLines.append(line);
    g_testLog(type, context, line);
}

// Everything written straight to the process's stderr (not through Qt's log) while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        m_file.open();
        // Empties the stdio buffer first, so that text written before the capture goes to the real
        // stderr and not into the file.
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr, since dup2 closes the one it replaces.
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    // Puts stderr back and returns what was captured. It may be called more than once: m_saved is
    // -1 after the first call, so the destructor does not switch descriptors again.
    QByteArray restore()
    {
        if (m_saved >= 0) {
            // Buffered text still belongs to the capture and has to reach the file before the
            // descriptor is switched back.
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        // The duplicated descriptor shares its offset with the file, so after the writes the
        // position is at the end and reading must start from 0.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

QStringList ids(const QList<MediaTrack>& tracks)
{
    QStringList result;
    for (const MediaTrack& track : tracks)
        result.append(track.id);
    return result;
}

} // namespace

class MpvPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void openReachesPlayingWithItsDuration();
    void positionUpdatesAreThrottled();
    void seekLands();
    void listsTracksAfterAutoAndNo();
    void selectsAnAudioTrack();
    void stopClearsWhatWasPlaying();
    void missingStreamGivesAnErrorEvent();
    void headersAreSentAsAList();
    void streamWithoutVideoPlaysBySound();
    void disposeDuringAnOpenIsHarmless();
    void disposeWhileTheEngineStillConnectsIsHarmless();
    void engineLogLinesNeverCarryThePassword();
    void ffmpegLinesNeverReachStderrRaw();

private:
    void openAndWaitForPlaying(MediaPlayer& player, const QString& url);

    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    std::unique_ptr<MediaPlayer> m_player;
};

void MpvPlayerTest::initTestCase()
{
    // The order matters: captureLine goes in first so that the redacting handler sits in front of
    // it. The other way round it would record lines before redaction.
    g_testLog = qInstallMessageHandler(captureLine);
    installRedactingLogHandler(); // as the host does first thing
    m_provider = startProvider();
    QVERIFY2(m_provider, "the fake provider could not start or make its clips (is ffmpeg installed?)");
}

void MpvPlayerTest::cleanup()
{
    m_player.reset();
    m_provider->player().clearFaults();
    // headersAreSentAsAList takes the first logged request as its own, which needs a log without
    // requests from earlier tests.
    m_provider->player().clearRequestLog();
}

void MpvPlayerTest::openAndWaitForPlaying(MediaPlayer& player, const QString& url)
{
    awaitTask(player.open(url, {}));
    // A completed open does not mean that playback has begun, so the state is polled. A failure
    // here returns only from this helper, with the test already marked as failed.
    QTRY_VERIFY_WITH_TIMEOUT(player.state().playing, kStartLimitMs);
}

void MpvPlayerTest::openReachesPlayingWithItsDuration()
{
    m_player = headlessPlayer();
    // The spies are attached before the open, so the very first change of each value is recorded.
    QSignalSpy playing(m_player.get(), &MediaPlayer::playingChanged);
    QSignalSpy buffering(m_player.get(), &MediaPlayer::bufferingChanged);
    QSignalSpy durations(m_player.get(), &MediaPlayer::durationChanged);

    awaitTask(m_player->open(movieUrl(*m_provider, "201", "mp4"), {}));
    QVERIFY(m_player->state().buffering); // opening
    QTRY_VERIFY_WITH_TIMEOUT(m_player->state().playing, kStartLimitMs);

    QCOMPARE(playing.first().first().toBool(), true);
    QVERIFY(!m_player->state().buffering);
    QCOMPARE(buffering.last().first().toBool(), false);
    QVERIFY(!durations.isEmpty());
    // The clip lasts about five seconds; values from 4701 to 5299 ms pass, since containers round
    // durations differently.
    QVERIFY2(qAbs(m_player->state().duration.count() - 5000) < 300,
             qPrintable(QString::number(m_player->state().duration.count())));
    QTRY_VERIFY(m_player->state().position > 0ms);
}

void MpvPlayerTest::positionUpdatesAreThrottled()
{
    m_player = headlessPlayer();
    openAndWaitForPlaying(*m_player, movieUrl(*m_provider, "201", "mp4"));
    QSignalSpy positions(m_player.get(), &MediaPlayer::positionChanged);
    QElapsedTimer watched;
    watched.start();
    QTest::qWait(1500);
    // The engine reports every frame (25 a second); listeners hear at most about ten a second.
    QVERIFY(!positions.isEmpty());
    // For 1500 ms the limit is 1500 / 100 + 2 = 17 updates, while one per frame would give about
    // 37. The 2 allows for updates at both edges of the window.
    QVERIFY2(positions.count() <= watched.elapsed() / 100 + 2,
             qPrintable(QString::number(positions.count())));
}

void MpvPlayerTest::seekLands()
{
    m_player = headlessPlayer();
    openAndWaitForPlaying(*m_player, movieUrl(*m_provider, "207", "mkv"));
    // Paused first, so that playback does not carry the position beyond the 250 ms tolerance while
    // the test polls.
    awaitTask(m_player->pause());
    // QCoro tasks start at once and run to their first suspension, so the new position can be read
    // before the task is awaited.
    QCoro::Task<void> seeking = m_player->seek(3000ms);
    // The player reads as at the target at once: a second relative seek right after counts from it.
    QCOMPARE(m_player->state().position, 3000ms);
    awaitTask(std::move(seeking));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(m_player->state().position.count() - 3000) < 250, 10000);
}

void MpvPlayerTest::listsTracksAfterAutoAndNo()
{
    m_player = headlessPlayer();
    awaitTask(m_player->open(movieUrl(*m_provider, "207", "mkv"), {}));
    // Four entries are the fixed "auto" and "no" plus the two audio tracks of the file; the real
    // tracks therefore begin at index 2.
    QTRY_COMPARE_WITH_TIMEOUT(m_player->state().audioTracks.size(), 4, kStartLimitMs);
    QTRY_COMPARE(m_player->state().videoTrack.id, QStringLiteral("1")); // the engine's choice follows

    const MediaPlayerState& state = m_player->state();
    QCOMPARE(ids(state.audioTracks), (QStringList{"auto", "no", "1", "2"}));
    QCOMPARE(state.audioTracks[2].language, std::optional<QString>("eng"));
    QCOMPARE(state.audioTracks[3].language, std::optional<QString>("ara"));
    QCOMPARE(ids(state.subtitleTracks), (QStringList{"auto", "no", "1"}));
    QCOMPARE(state.subtitleTracks[2].language, std::optional<QString>("eng"));
    QCOMPARE(ids(state.videoTracks), (QStringList{"auto", "no", "1"}));
    QCOMPARE(state.videoTracks[2].width, std::optional<int>(640));
    QCOMPARE(state.videoTracks[2].height, std::optional<int>(360));
    QVERIFY(state.videoTracks[2].frameRate && qAbs(*state.videoTracks[2].frameRate - 25.0) < 0.01);
    QCOMPARE(state.videoTrack.width, std::optional<int>(640));
}

void MpvPlayerTest::selectsAnAudioTrack()
{
    m_player = headlessPlayer();
    openAndWaitForPlaying(*m_player, movieUrl(*m_provider, "207", "mkv"));
    // The argument is a track id, not a list index: id "2" stands at index 3 of auto, no, 1, 2,
    // which is the "ara" track.
    awaitTask(m_player->selectTrack(TrackType::audio, "2"));
    QTRY_COMPARE(m_player->state().audioTrack.id, QStringLiteral("2"));
    QCOMPARE(m_player->state().audioTrack.language, std::optional<QString>("ara"));
    awaitTask(m_player->selectTrack(TrackType::subtitle, "no"));
    QTRY_COMPARE(m_player->state().subtitleTrack.id, QStringLiteral("no"));
}

void MpvPlayerTest::stopClearsWhatWasPlaying()
{
    m_player = headlessPlayer();
    openAndWaitForPlaying(*m_player, movieUrl(*m_provider, "207", "mkv"));
    awaitTask(m_player->stop());
    const MediaPlayerState& state = m_player->state();
    // Read without polling: the state has to be reset by the time the awaited stop is finished.
    QVERIFY(!state.playing);
    QVERIFY(!state.buffering);
    QCOMPARE(state.position, 0ms);
    QCOMPARE(state.duration, 0ms);
    QCOMPARE(ids(state.audioTracks), (QStringList{"auto", "no"}));
    // Late engine events of the stopped file change nothing.
    QTest::qWait(300);
    QVERIFY(!m_player->state().playing);
    QCOMPARE(m_player->state().position, 0ms);
}

void MpvPlayerTest::missingStreamGivesAnErrorEvent()
{
    m_player = headlessPlayer();
    QSignalSpy errors(m_player.get(), &MediaPlayer::errorOccurred);
    awaitTask(m_player->open(movieUrl(*m_provider, "999999", "mp4"), {}));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kStartLimitMs);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("loading failed"));
    QVERIFY(!m_player->state().playing);
    QVERIFY(!m_player->state().buffering);
}

void MpvPlayerTest::headersAreSentAsAList()
{
    m_player = headlessPlayer();
    const QString agent = QStringLiteral("Corvane/1.0 (X11, Linux; rv:1)");
    // Both values contain commas, which separate entries in mpv's header option when it is given
    // as one string. Joined that way, "a, b" would be split.
    const MediaHttpHeaders headers{{"User-Agent", agent}, {"X-Trace", "a, b"}};
    awaitTask(m_player->open(movieUrl(*m_provider, "201", "mp4"), headers));
    QTRY_VERIFY_WITH_TIMEOUT(m_player->state().playing, kStartLimitMs);

    const QList<HttpRequest> requests = m_provider->player().requestLog();
    QVERIFY(!requests.isEmpty());
    const HttpRequest& request = requests.first();
    // Collects every User-Agent header rather than the first, so a default one sent beside the
    // given value would make the comparison fail.
    QList<QByteArray> agents;
    for (const auto& [name, value] : request.headers) {
        if (name.compare("User-Agent", Qt::CaseInsensitive) == 0)
            agents.append(value);
    }
    QCOMPARE(agents, QList<QByteArray>{agent.toUtf8()});
    QCOMPARE(request.header("X-Trace"), QByteArray("a, b"));
}

void MpvPlayerTest::streamWithoutVideoPlaysBySound()
{
    QTemporaryDir folder;
    const QString file = folder.filePath("radio.ts");
    // Makes five seconds of sound with no video stream. execute() waits for ffmpeg and returns a
    // negative value if it cannot be started, so the check for 0 covers that as well.
    const int made =
        QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=5", "-c:a", "aac", "-f", "mpegts", file});
    QCOMPARE(made, 0);
    QFile clip(file);
    QVERIFY(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    // The handler captures the bytes by value, as the route outlives this function on the shared
    // provider.
    m_provider->player().route("/radio/", [bytes](const HttpRequest&) {
        return HttpResponse{200, {{"Content-Type", "video/mp2t"}}, bytes};
    });

    m_player = headlessPlayer();
    openAndWaitForPlaying(*m_player, QString::fromLatin1(m_provider->origin()) + "/radio/1.ts");
    // Only the two fixed entries are left, which confirms that playing was reached without a video
    // track.
    QCOMPARE(ids(m_player->state().videoTracks), (QStringList{"auto", "no"}));
}

void MpvPlayerTest::disposeDuringAnOpenIsHarmless()
{
    // Requests below this path stay unanswered until release(), which keeps the engine in the
    // middle of its open.
    m_provider->player().hold("/movie/");
    m_player = headlessPlayer();
    QSignalSpy errors(m_player.get(), &MediaPlayer::errorOccurred);
    awaitTask(m_player->open(movieUrl(*m_provider, "201", "mp4"), {}));
    QTRY_COMPARE(m_provider->player().inFlight(), 1); // the engine is waiting for the server
    awaitTask(m_player->dispose());
    awaitTask(m_player->open(movieUrl(*m_provider, "201", "mp4"), {})); // does nothing any more
    awaitTask(m_player->play());
    // The player is gone before the server may answer, so the late response meets no player. The
    // 200 ms wait then gives a stray error the time to show up in the spy.
    m_player.reset();
    m_provider->player().release("/movie/");
    QTest::qWait(200);
    QVERIFY(errors.isEmpty());
}

void MpvPlayerTest::disposeWhileTheEngineStillConnectsIsHarmless()
{
    m_player = headlessPlayer();
    // Not awaited: the engine has not answered the open when the player goes.
    QCoro::Task<void> opening = m_player->open(movieUrl(*m_provider, "201", "mp4"), {});
    // Two commands are now pending at once when dispose() is called.
    QCoro::Task<void> stopping = m_player->stop();
    awaitTask(m_player->dispose());
    m_player.reset();
    // The tasks outlive the player they were started on, and both still have to finish: a command
    // left unanswered would run into the await limit.
    awaitTask(std::move(opening));
    awaitTask(std::move(stopping));
}

void MpvPlayerTest::engineLogLinesNeverCarryThePassword()
{
    // Drops the lines of earlier tests, so the checks below concern this open only.
    g_logLines.clear();
    m_player = headlessPlayer();
    QSignalSpy errors(m_player.get(), &MediaPlayer::errorOccurred);
    awaitTask(m_player->open(movieUrl(*m_provider, "999999", "mp4"), {}));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kStartLimitMs);
    // Leaves time for engine lines that are logged after the error event.
    QTest::qWait(100);

    const QStringList engineLines = g_logLines.filter(QStringLiteral("mpv "));
    QVERIFY2(!engineLines.isEmpty(), "the engine's error lines reach the app's log");
    // Shows that the end of the stream URL does reach the log; otherwise a missing password could
    // simply mean that no URL was logged.
    QVERIFY2(engineLines.filter(QStringLiteral("999999.mp4")).size() > 0, qPrintable(engineLines.join('\n')));
    QVERIFY2(g_logLines.filter(kPassword).isEmpty(), qPrintable(g_logLines.join('\n')));
}

void MpvPlayerTest::ffmpegLinesNeverReachStderrRaw()
{
    StderrCapture captured;
    // A core made before this one goes away first, as when a preview closes while the full-screen player
    // plays on; the HLS demuxer then logs every segment URL it opens.
    auto earlier = headlessPlayer();
    // Made while the earlier player still exists, so destroying that one happens with a second
    // core alive.
    m_player = headlessPlayer();
    earlier.reset();
    // Waits until any teardown handed to the global thread pool is finished, so the open below
    // runs after it.
    QThreadPool::globalInstance()->waitForDone();
    const QString url =
        PlayerUrlBuilder::buildLiveUrl(m_provider->playerHost(), kUser, kPassword, "101", "m3u8");
    openAndWaitForPlaying(*m_player, url);
    // Ends the capture explicitly, so stderr is back in place before the result is checked.
    const QByteArray written = captured.restore();
    QVERIFY2(!written.contains(kPassword.toUtf8()), written.constData());
}

QTEST_GUILESS_MAIN(MpvPlayerTest)
#include "tst_mpv_player.moc"
