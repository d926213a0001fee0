/*
 * Opens live channels through LiveStreamPlayback on a real headless engine, served by one fake
 * provider that initTestCase starts for all tests. openChannel puts a new player into m_player,
 * waits for the open and leaves the player there, so that the test can look at its state before
 * cleanup destroys it. The tests cover a channel that plays in both stream types, a stream too
 * slow to show a picture, and a channel that does not exist.
 */
#include "AwaitTask.h"
#include "ClipLibrary.h"
#include "MpvTestSupport.h"
#include "core/player/LiveStreamPlayback.h"

#include <QtTest>

using namespace std::chrono_literals;
using namespace MpvTestSupport;

// Opening live channels on a real engine: only a stream that shows frames counts as playing.
class MpvLiveOpenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { m_player.reset(); }

    void liveChannelPlays_data();
    void liveChannelPlays();
    void streamThatNeverShowsAPictureIsGivenUp();
    void missingChannelEndsBeforeTheTimeout();

private:
    std::optional<LiveStreamOpenResult> openChannel(const QString& url, LiveStreamOpenOptions options);

    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    // Declared after the provider, so the player is destroyed before the server it reads from.
    std::unique_ptr<MediaPlayer> m_player;
};

void MpvLiveOpenTest::initTestCase()
{
    m_provider = startProvider();
    QVERIFY2(m_provider, "the fake provider could not start or make its clips (is ffmpeg installed?)");
}

std::optional<LiveStreamOpenResult> MpvLiveOpenTest::openChannel(const QString& url,
                                                                 LiveStreamOpenOptions options)
{
    m_player = headlessPlayer();
    options.playbackBlocked = [] { return false; };
    const QList<LiveStreamCandidate> candidates{LiveStreamCandidate{url, QStringLiteral("ts")}};
    // The open borrows the player, which m_player keeps alive. The 30 s limit belongs to the
    // await: a test with a longer start-up time-out passes only if something else ends the open
    // sooner.
    return awaitTask(LiveStreamPlayback::openFirstPlayable(
                         candidates, {}, [] { return true; }, m_player.get(), options),
                     30s);
}

void MpvLiveOpenTest::liveChannelPlays_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("transport stream") << "ts";
    QTest::newRow("HLS playlist") << "m3u8";
}

void MpvLiveOpenTest::liveChannelPlays()
{
    QFETCH(QString, type);
    const QList<LiveStreamCandidate> candidates =
        PlayerUrlBuilder::buildLiveCandidates({}, m_provider->playerHost(), kUser, kPassword, "101", type);
    // One type gives one candidate, so first() is valid and the result can be compared with its
    // exact URL.
    QCOMPARE(candidates.size(), 1);

    const auto result = openChannel(candidates.first().url, {});
    QVERIFY(result);
    QCOMPARE(result->candidate.url, candidates.first().url);
    QVERIFY(m_player->state().playing);
}

void MpvLiveOpenTest::streamThatNeverShowsAPictureIsGivenUp()
{
    // The server answers and keeps sending a real stream, a packet every half second: connected, but no
    // picture within the start-up time-out.
    fakeprovider::ClipLibrary clips(fakeprovider::mediaCacheFolder({}));
    const std::optional<QByteArray> bytes = clips.bytes(fakeprovider::ClipLibrary::Clip::LiveTs);
    QVERIFY(bytes);
    HttpResponse trickle{200, {{"Content-Type", "video/mp2t"}}, *bytes};
    trickle.chunked = true;
    // 188 bytes are one transport stream packet. At one every 500 ms, only about three packets,
    // some 564 bytes, arrive within the 1500 ms limit.
    trickle.chunkSize = 188;
    trickle.chunkIntervalMs = 500;
    // The handler holds its own copy of the response, because the route stays registered after
    // this function has returned.
    m_provider->player().route("/stall/", [trickle](const HttpRequest&) { return trickle; });

    LiveStreamOpenOptions options;
    options.startupTimeout = 1500ms;
    QVERIFY(!openChannel(QString::fromLatin1(m_provider->origin()) + "/stall/1.ts", options));
    QVERIFY(!m_player->state().playing);
    QVERIFY(!m_player->state().buffering); // stopped, not still opening
    QVERIFY(!m_provider->player().requestLog().isEmpty());
}

void MpvLiveOpenTest::missingChannelEndsBeforeTheTimeout()
{
    LiveStreamOpenOptions options;
    options.startupTimeout = 1h; // only the engine's error can end this open
    const QString url =
        PlayerUrlBuilder::buildLiveUrl(m_provider->playerHost(), kUser, kPassword, "424242", "ts");
    QVERIFY(!openChannel(url, options));
    QVERIFY(!m_player->state().playing);
    QVERIFY(!m_player->state().buffering);
}

QTEST_GUILESS_MAIN(MpvLiveOpenTest)
#include "tst_mpv_live_open.moc"
