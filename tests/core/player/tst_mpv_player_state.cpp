/*
 * Plays clips from a shared provider through a headless player and checks what PlayerState reports
 * about it. Each test builds its own player, then a state object on that player, and only then
 * opens a stream. Awaiting a command does not mean the state has caught up, so most checks after
 * one poll with the QTRY macros.
 */
#include "AwaitTask.h"
#include "MpvTestSupport.h"
#include "core/player/PlayerState.h"

#include <QSignalSpy>
#include <QtTest>

using namespace MpvTestSupport;
using Playback = PlayerState::Playback;

namespace {
constexpr int kStartLimitMs = 20000;
} // namespace

// The state object over the real engine (null outputs) playing the fake provider's generated clips.
class MpvPlayerStateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clipLoadsThenPlaysWithItsTracks();
    void engineReportsPauseVolumeAndRate();
    void missingStreamEndsInError();

private:
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
};

void MpvPlayerStateTest::initTestCase()
{
    m_provider = startProvider();
    // A failure here makes Qt Test skip the test functions, so they can use m_provider without a
    // null check.
    QVERIFY2(m_provider, "the fake provider could not start or make its clips (is ffmpeg installed?)");
}

void MpvPlayerStateTest::clipLoadsThenPlaysWithItsTracks()
{
    const auto player = headlessPlayer();
    // Declared after the player whose raw pointer it takes, so it is destroyed first.
    PlayerState state(player.get());
    QList<Playback> seen;
    // Keeps a state only when it differs from the last one kept: Loading, Loading, Playing becomes
    // Loading, Playing.
    connect(&state, &PlayerState::stateChanged, this, [&] {
        if (seen.isEmpty() || seen.last() != state.state())
            seen.append(state.state());
    });

    awaitTask(player->open(movieUrl(*m_provider, "207", "mkv"), {}));
    QCOMPARE(state.state(), Playback::Loading);
    QTRY_COMPARE_WITH_TIMEOUT(state.state(), Playback::Playing, kStartLimitMs);
    QCOMPARE(seen.first(), Playback::Loading);
    QVERIFY(!seen.contains(Playback::Error));

    QTRY_COMPARE(state.audioTracks()->rowCount(), 4); // auto, no, eng, ara
    // No polling here: the subtitle rows must be present once the audio rows are.
    QCOMPARE(state.subtitleTracks()->rowCount(), 3);
    QTRY_COMPARE(state.videoTrackId(), QStringLiteral("1"));
    QTRY_VERIFY(state.duration() > 4000);
    QTRY_VERIFY(state.position() > 0);

    awaitTask(player->stop());
    QCOMPARE(state.state(), Playback::Stopped);
}

void MpvPlayerStateTest::engineReportsPauseVolumeAndRate()
{
    const auto player = headlessPlayer();
    PlayerState state(player.get());
    awaitTask(player->open(movieUrl(*m_provider, "201", "mp4"), {}));
    QTRY_COMPARE_WITH_TIMEOUT(state.state(), Playback::Playing, kStartLimitMs);

    awaitTask(player->pause());
    QTRY_VERIFY(state.paused());
    QCOMPARE(state.state(), Playback::Playing); // the frame stays shown
    awaitTask(player->setVolume(30));
    QTRY_COMPARE(state.volume(), 30.0);
    // No mute command is sent; volume 0 alone must read as muted.
    awaitTask(player->setVolume(0));
    QTRY_VERIFY(state.muted());
    awaitTask(player->setRate(1.5));
    QTRY_COMPARE(state.rate(), 1.5);
    awaitTask(player->play());
    QTRY_VERIFY(!state.paused());
}

void MpvPlayerStateTest::missingStreamEndsInError()
{
    const auto player = headlessPlayer();
    PlayerState state(player.get());
    awaitTask(player->open(movieUrl(*m_provider, "999999", "mp4"), {}));
    QTRY_COMPARE_WITH_TIMEOUT(state.state(), Playback::Error, kStartLimitMs);
    QVERIFY(!state.errorMessage().isEmpty());
}

QTEST_GUILESS_MAIN(MpvPlayerStateTest)
#include "tst_mpv_player_state.moc"
