/*
 * Drives a fake engine through plays, stalls, errors and track changes, and checks what
 * PlayerState makes of them. A test attaches the state object to the fake first, then issues
 * commands through awaitTask or raises reports directly, and finally reads the getters or counts
 * signals with QSignalSpy. Spies count only from their creation, so where a test creates them
 * decides what its counts mean. The playback rules are table-driven: each row is a list of step
 * names replayed in order on a fresh fake.
 */
#include "AwaitTask.h"
#include "FakeMediaPlayer.h"
#include "core/player/PlayerState.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;
using Playback = PlayerState::Playback;

namespace {

// Language and title stay optional so that a track without a title can be told apart from one
// whose title is empty; trackListsCarryNamedRoles depends on that difference.
MediaTrack track(const QString& id, std::optional<QString> language = std::nullopt,
                 std::optional<QString> title = std::nullopt)
{
    MediaTrack result = MediaTrack::withId(id);
    result.language = std::move(language);
    result.title = std::move(title);
    return result;
}

MediaTrack videoTrack(const QString& id, int width, int height, double frameRate)
{
    MediaTrack result = MediaTrack::withId(id);
    result.width = width;
    result.height = height;
    result.frameRate = frameRate;
    return result;
}

// One thing the engine does or reports, by name, so a data row reads as a story.
void apply(FakeMediaPlayer& player, const QString& step)
{
    // Commands such as open, pause and stop return tasks and go through awaitTask, while the
    // report calls stand for events the engine raises on its own. A new step name needs a branch
    // here before a data row can use it.
    if (step == QLatin1String("open")) {
        awaitTask(player.open(QStringLiteral("http://127.0.0.1/movie/a/b/1.mp4"), {}));
    } else if (step == QLatin1String("frame")) { // what the engine reports at the first frame
        // Both reports are needed for a first frame: the "resume" step sends only the buffering
        // half, and the state then stays at loading.
        player.reportBuffering(false);
        player.reportPlaying(true);
    } else if (step == QLatin1String("stall")) {
        player.reportBuffering(true);
    } else if (step == QLatin1String("resume")) {
        player.reportBuffering(false);
    } else if (step == QLatin1String("pause")) {
        awaitTask(player.pause());
    } else if (step == QLatin1String("play")) {
        awaitTask(player.play());
    } else if (step == QLatin1String("stop")) {
        awaitTask(player.stop());
    } else if (step == QLatin1String("error")) {
        player.reportError(QStringLiteral("loading failed"));
    } else {
        // QFAIL records the failure and returns from this helper only, so the calling test still
        // runs its remaining steps and comparisons.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Rows count the two fixed choices "auto" and "no" first, so the first real track is at row 2.
QString trackIdAt(const PlayerTrackListModel& model, int row)
{
    return model.data(model.index(row), PlayerTrackListModel::TrackIdRole).toString();
}

} // namespace

// Qt Test runs the private slots as tests. The slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class PlayerStateTest : public QObject {
    Q_OBJECT

private slots:
    void stateFollowsTheEngine_data();
    void stateFollowsTheEngine();
    void errorCarriesItsMessageUntilTheNextOpen();
    void engineValuesNotifyOncePerChange();
    void mutedByTheEngineSwitchOrVolumeZero();
    void trackListsCarryNamedRoles();
    void newCurrentTrackUpdatesOnlyTheCurrentRole();
    void followsAnotherPlayerAndForgetsADestroyedOne();
};

void PlayerStateTest::stateFollowsTheEngine_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Playback>("expected");
    // Paused is a column of its own because it is not a playback value: a paused stream is still
    // expected to read Playing.
    QTest::addColumn<bool>("paused");

    QTest::newRow("nothing open is stopped") << QStringList{} << Playback::Stopped << false;
    QTest::newRow("an open without a frame is loading") << QStringList{"open"} << Playback::Loading << false;
    // Traced: open gives loading, the end of buffering changes nothing because playing was never
    // reported, and the new stall is still part of loading. Buffering is expected only after a
    // first frame.
    QTest::newRow("waiting before the first frame is loading, not buffering")
        << QStringList{"open", "resume", "stall"} << Playback::Loading << false;
    QTest::newRow("the first frame is playing") << QStringList{"open", "frame"} << Playback::Playing << false;
    QTest::newRow("a stall after the first frame is buffering")
        << QStringList{"open", "frame", "stall"} << Playback::Buffering << false;
    QTest::newRow("data again after a stall is playing")
        << QStringList{"open", "frame", "stall", "resume"} << Playback::Playing << false;
    QTest::newRow("a pause keeps the frame and reports paused")
        << QStringList{"open", "frame", "pause"} << Playback::Playing << true;
    QTest::newRow("play after a pause")
        << QStringList{"open", "frame", "pause", "play"} << Playback::Playing << false;
    QTest::newRow("an error is an error") << QStringList{"open", "error"} << Playback::Error << false;
    // The stop must not turn the error into Stopped, or the message would vanish before a user
    // could read it. Only the next open clears it, as the following row shows.
    QTest::newRow("an error outlasts a stop")
        << QStringList{"open", "error", "stop"} << Playback::Error << false;
    QTest::newRow("an open after an error loads")
        << QStringList{"open", "error", "open"} << Playback::Loading << false;
    QTest::newRow("stop is stopped") << QStringList{"open", "frame", "stop"} << Playback::Stopped << false;
    QTest::newRow("another open after playing loads again")
        << QStringList{"open", "frame", "open"} << Playback::Loading << false;
}

void PlayerStateTest::stateFollowsTheEngine()
{
    QFETCH(QStringList, steps);
    QFETCH(Playback, expected);
    QFETCH(bool, paused);

    // The fake is declared before the state object, so it is destroyed after it and outlives the
    // pointer handed over.
    FakeMediaPlayer player;
    PlayerState state(&player);
    for (const QString& step : steps)
        apply(player, step);
    QCOMPARE(state.state(), expected);
    QCOMPARE(state.paused(), paused);

    // A state object made now, over the same engine, reads the same.
    if (expected != Playback::Error) {
        // This proves that the constructor reads the engine's present condition instead of waiting
        // for the next signal. Rows ending in an error are left out, so nothing is promised here
        // about errors raised before the object existed.
        const PlayerState late(&player);
        QCOMPARE(late.state(), expected);
    }
}

void PlayerStateTest::errorCarriesItsMessageUntilTheNextOpen()
{
    FakeMediaPlayer player;
    PlayerState state(&player);
    // The spy has to exist before the open, since the change to loading is the first of the three
    // signals counted below.
    QSignalSpy changed(&state, &PlayerState::stateChanged);
    apply(player, "open");
    player.reportError(QStringLiteral("no route"));
    QCOMPARE(state.errorMessage(), QStringLiteral("no route"));
    // The state is already Error here, so only the text differs. That alone must raise
    // stateChanged, or a bound view would keep showing "no route".
    player.reportError(QStringLiteral("gone"));
    QCOMPARE(state.errorMessage(), QStringLiteral("gone"));
    QCOMPARE(changed.count(), 3); // loading, error, the second message

    apply(player, "open");
    QCOMPARE(state.state(), Playback::Loading);
    QVERIFY(state.errorMessage().isEmpty());
}

void PlayerStateTest::engineValuesNotifyOncePerChange()
{
    FakeMediaPlayer player;
    PlayerState state(&player);
    // Pause, position and volume are each sent twice with the same value below, and every spy must
    // still end at one. Opening must not add to these counts either.
    QSignalSpy positions(&state, &PlayerState::positionChanged);
    QSignalSpy durations(&state, &PlayerState::durationChanged);
    QSignalSpy volumes(&state, &PlayerState::volumeChanged);
    QSignalSpy rates(&state, &PlayerState::rateChanged);
    QSignalSpy pauses(&state, &PlayerState::pausedChanged);

    apply(player, "open");
    player.reportDuration(5000ms);
    player.reportPosition(1500ms);
    player.reportPosition(1500ms);
    awaitTask(player.setVolume(40));
    awaitTask(player.setVolume(40));
    awaitTask(player.setRate(1.5));
    awaitTask(player.pause());
    awaitTask(player.pause());

    // Durations and positions come out as plain millisecond numbers, so 5000ms reads as 5000.
    QCOMPARE(state.duration(), 5000);
    QCOMPARE(state.position(), 1500);
    QCOMPARE(state.volume(), 40.0);
    QCOMPARE(state.rate(), 1.5);
    QVERIFY(state.paused());
    QCOMPARE(durations.count(), 1);
    QCOMPARE(positions.count(), 1);
    QCOMPARE(volumes.count(), 1);
    QCOMPARE(rates.count(), 1);
    QCOMPARE(pauses.count(), 1);
}

void PlayerStateTest::mutedByTheEngineSwitchOrVolumeZero()
{
    FakeMediaPlayer player;
    PlayerState state(&player);
    // Muted combines two causes: volume zero or the engine's switch. Traced: volume 0 mutes (first
    // signal), the switch goes on with no visible change, volume 60 changes nothing because the
    // switch holds, and the switch going off unmutes (second signal).
    QSignalSpy muted(&state, &PlayerState::mutedChanged);
    QVERIFY(!state.muted());

    awaitTask(player.setVolume(0));
    QVERIFY(state.muted());
    player.reportMuted(true); // already silent
    awaitTask(player.setVolume(60));
    QVERIFY(state.muted()); // the switch still holds
    player.reportMuted(false);
    QVERIFY(!state.muted());
    QCOMPARE(muted.count(), 2);
}

void PlayerStateTest::trackListsCarryNamedRoles()
{
    FakeMediaPlayer player;
    PlayerState state(&player);
    QSignalSpy resets(state.audioTracks(), &QAbstractItemModel::modelReset);
    player.reportTracks({track("1", "eng", "Main"), track("2", "ara")}, {track("1", "eng")},
                        {videoTrack("1", 640, 360, 25.0)});

    const PlayerTrackListModel& audio = *state.audioTracks();
    QCOMPARE(resets.count(), 1);
    // Two fixed choices plus two reported tracks make four rows. The subtitle list below gets one
    // track and so has three.
    QCOMPARE(audio.rowCount(), 4);
    QCOMPARE(trackIdAt(audio, 0), QStringLiteral("auto"));
    QCOMPARE(trackIdAt(audio, 1), QStringLiteral("no"));
    QCOMPARE(trackIdAt(audio, 2), QStringLiteral("1"));
    const QHash<int, QByteArray> roles = audio.roleNames();
    QCOMPARE(roles.value(PlayerTrackListModel::TrackIdRole), QByteArray("trackId"));
    QCOMPARE(roles.value(PlayerTrackListModel::CurrentRole), QByteArray("current"));
    QCOMPARE(audio.data(audio.index(2), PlayerTrackListModel::TitleRole).toString(), QStringLiteral("Main"));
    QCOMPARE(audio.data(audio.index(3), PlayerTrackListModel::LanguageRole).toString(),
             QStringLiteral("ara"));
    // The second track was built without a title, so the role must give an invalid QVariant, which
    // a view can tell from an empty string.
    QVERIFY(!audio.data(audio.index(3), PlayerTrackListModel::TitleRole).isValid()); // none, not ""
    QVERIFY(audio.data(audio.index(0), PlayerTrackListModel::CurrentRole).toBool());
    QCOMPARE(state.audioTrackId(), QStringLiteral("auto"));

    const PlayerTrackListModel& video = *state.videoTracks();
    QCOMPARE(video.data(video.index(2), PlayerTrackListModel::WidthRole).toInt(), 640);
    QCOMPARE(video.data(video.index(2), PlayerTrackListModel::HeightRole).toInt(), 360);
    QCOMPARE(video.data(video.index(2), PlayerTrackListModel::FrameRateRole).toDouble(), 25.0);
    QCOMPARE(state.subtitleTracks()->rowCount(), 3);
}

void PlayerStateTest::newCurrentTrackUpdatesOnlyTheCurrentRole()
{
    FakeMediaPlayer player;
    PlayerState state(&player);
    player.reportTracks({track("1", "eng"), track("2", "ara")}, {}, {});
    // The spies are created after the first track list arrives, so its reset is not counted and
    // the zero below refers to the selection alone.
    QSignalSpy resets(state.audioTracks(), &QAbstractItemModel::modelReset);
    QSignalSpy rows(state.audioTracks(), &QAbstractItemModel::dataChanged);
    QSignalSpy current(&state, &PlayerState::currentTracksChanged);

    awaitTask(player.selectTrack(TrackType::audio, QStringLiteral("2")));
    QCOMPARE(state.audioTrackId(), QStringLiteral("2"));
    QCOMPARE(current.count(), 1);
    QCOMPARE(resets.count(), 0); // a view keeps its scroll position and delegates
    // Row 0 ("auto") loses the mark and row 3 gains it: two fixed rows, then track "2" at index 1
    // of the reported list.
    QCOMPARE(rows.count(), 2);   // the row left and the row chosen
    const PlayerTrackListModel& audio = *state.audioTracks();
    QVERIFY(!audio.data(audio.index(0), PlayerTrackListModel::CurrentRole).toBool());
    QVERIFY(audio.data(audio.index(3), PlayerTrackListModel::CurrentRole).toBool());
    // Argument 2 of dataChanged is the list of roles. Naming just CurrentRole spares views from
    // re-reading titles and languages.
    QCOMPARE(rows.at(1).at(2).value<QList<int>>(), QList<int>{PlayerTrackListModel::CurrentRole});

    player.reportTracks({track("1", "eng")}, {}, {}); // another stream's list
    QCOMPARE(resets.count(), 1);
}

void PlayerStateTest::followsAnotherPlayerAndForgetsADestroyedOne()
{
    FakeMediaPlayer first;
    // Held by pointer so that it can be destroyed in mid-test while the state object is still
    // attached to it.
    auto second = std::make_unique<FakeMediaPlayer>();
    PlayerState state(&first);
    apply(first, "open");
    apply(*second, "open");
    apply(*second, "frame");
    awaitTask(second->setVolume(25));

    QSignalSpy changed(&state, &PlayerState::stateChanged);
    // The second player reached its frame and volume before being attached, so setPlayer has to
    // read the current values; no later signal would deliver them.
    state.setPlayer(second.get());
    QCOMPARE(state.state(), Playback::Playing);
    QCOMPARE(state.volume(), 25.0);
    QVERIFY(changed.count() >= 1);

    first.reportError(QStringLiteral("ignored"));
    QCOMPARE(state.state(), Playback::Playing); // the old player no longer speaks here

    // Destroying the attached player must clear the stored pointer and fall back to the values of
    // an empty state, track lists included.
    second.reset();
    QCOMPARE(state.player(), nullptr);
    QCOMPARE(state.state(), Playback::Stopped);
    QCOMPARE(state.audioTracks()->rowCount(), 2); // the two choices only
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PlayerStateTest)
#include "tst_player_state.moc"
