#include "AwaitTask.h"
#include "ClipLibrary.h"
#include "FakePlatform.h"
#include "LogCapture.h"
#include "MpvTestSupport.h"
#include "PreviewTestSupport.h"
#include "RouteFaults.h"
#include "core/player/LiveStreamPlayback.h"
#include "core/player/PreviewController.h"
#include "core/session/AccountAccess.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace std::chrono_literals;
using namespace MpvTestSupport;

namespace {

// The fake provider's live routes, for the account the tests sign in with.
class ProviderLiveLinks : public StreamLinks {
public:
    ProviderLiveLinks()
        : StreamLinks(nullptr)
    {
    }
    QCoro::Task<QList<LiveStreamCandidate>> liveCandidates(const QString& host, const QString&,
                                                           const QString& streamId,
                                                           const QString& type) const override
    {
        co_return PlayerUrlBuilder::buildLiveCandidates({}, host, kUser, kPassword, streamId, type);
    }
    QCoro::Task<bool> canPlay(const QString&) const override { co_return true; }
};

// How long the engine may take beyond the limit under a loaded machine; still far below the network's
// own minute, which is what a stalled stream waited for before.
constexpr auto kSlack = 15s;

} // namespace

// A live stream that plays a few seconds and then stops delivering while its connection stays open, on a
// real engine: the full-screen open and the browser's preview both give it up after their start-up
// time-out of waiting, not after the network's minute.
class MpvLiveStallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stalledChannelFailsAfterItsTimeout();
    void stalledPreviewStopsAfterItsTimeout();

private:
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    qint64 m_playedBytes = 0; // three of the clip's eight seconds
};

void MpvLiveStallTest::initTestCase()
{
    m_provider = startProvider();
    QVERIFY2(m_provider, "the fake provider could not start or make its clips (is ffmpeg installed?)");
    fakeprovider::ClipLibrary clips(fakeprovider::mediaCacheFolder({}));
    const std::optional<QByteArray> bytes = clips.bytes(fakeprovider::ClipLibrary::Clip::LiveTs);
    QVERIFY(bytes);
    m_playedBytes = bytes->size() * 3 / 8;
}

void MpvLiveStallTest::init()
{
    m_provider->player().setFault("/live/", fakeprovider::faults::stall(m_playedBytes));
}

void MpvLiveStallTest::cleanup()
{
    m_provider->player().clearFaults();
}

void MpvLiveStallTest::stalledChannelFailsAfterItsTimeout()
{
    const std::unique_ptr<MediaPlayer> player = headlessPlayer();
    LiveStreamOpenOptions options; // the full-screen player's 10 s
    options.playbackBlocked = [] { return false; };
    const QList<LiveStreamCandidate> candidates =
        PlayerUrlBuilder::buildLiveCandidates({}, m_provider->playerHost(), kUser, kPassword, "101", "ts");
    const auto opened = awaitTask(LiveStreamPlayback::openFirstPlayable(
                                      candidates, {}, [] { return true; }, player.get(), options),
                                  30s);
    QVERIFY2(opened, "the stream did not start although its first seconds were delivered");

    QElapsedTimer sincePlaying;
    sincePlaying.start();
    QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(),
                             int(std::chrono::milliseconds(options.startupTimeout + 3s + kSlack).count()));
    // The delivered seconds play first, then the open's own time-out of waiting runs.
    QVERIFY2(sincePlaying.elapsed() >= options.startupTimeout.count(),
             qPrintable(QString::number(sincePlaying.elapsed())));
    awaitTask(player->dispose());
}

void MpvLiveStallTest::stalledPreviewStopsAfterItsTimeout()
{
    FakePlatform platform;
    AccountAccess access(nullptr);
    const LogCapture log;
    PreviewController::Options options; // the live browser's: 6 s, stopped on a player error
    PreviewController preview(
        headlessPlayer(), std::make_shared<ProviderLiveLinks>(), &access,
        PreviewController::Screen{[] { return false; }, [] { return QStringLiteral("101"); }}, options);
    preview.setStream(m_provider->playerHost(), QStringLiteral("ts"));
    MediaPlayer* player = preview.player();

    awaitTask(preview.play(PreviewTestSupport::channel("101")), 30s);
    QCOMPARE(log.count(QStringLiteral("▶️ Live preview opened as ts")), 1);
    QVERIFY(player->state().playing);

    QElapsedTimer sincePlaying;
    sincePlaying.start();
    const QString failed =
        QStringLiteral("❌ Preview stream 101 failed (request %1)").arg(preview.requestId());
    QTRY_VERIFY_WITH_TIMEOUT(log.count(failed) == 1,
                             int(std::chrono::milliseconds(options.startupTimeout + 3s + kSlack).count()));
    QVERIFY2(sincePlaying.elapsed() >= options.startupTimeout.count(),
             qPrintable(QString::number(sincePlaying.elapsed())));
    // The failed preview is stopped: the box goes black instead of freezing on the last frame.
    QTRY_VERIFY_WITH_TIMEOUT(!player->state().mediaOpen && !player->state().playing, 10000);
    preview.end();
}

QTEST_GUILESS_MAIN(MpvLiveStallTest)
#include "tst_mpv_live_stall.moc"
