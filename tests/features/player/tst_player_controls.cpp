/*
 * Plays engine, clock and user against PlayerControls: a test pushes reports into the fake player,
 * advances the manual clock and calls what a button or sheet would call. It then reads the
 * controls' state, the calls the player recorded, the stored settings, and the fixture's counters
 * m_reopens and m_saves. Each test begins with make(), and uses the player and overlay only after
 * it. Virtual time covers the timers but not the storage tasks, so stored values are awaited or
 * polled.
 */
#include "AwaitTask.h"
#include "PlayerControlsFixture.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerSettingsService.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

// The shared player controls and the overlay over them, in virtual time over the fake engine: every timer
// runs on the manual clock.
class PlayerControlsTest : public PlayerControlsFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void muteRemembersTheLastAudibleVolume_data();
    void muteRemembersTheLastAudibleVolume();
    void volumeDraggedToZeroStoresZeroAndKeepsTheLastAudible();
    void relativeSeekClampsItsTarget_data();
    void relativeSeekClampsItsTarget();
    void sliderSeekNeedsADuration_data();
    void sliderSeekNeedsADuration();
    void dismissedSheetsChangeNothing();
    void chosenSheetValuesApplyAndAreStored();
    void trackChoiceSelectsAndRemembersIt();
    void trackSheetsMarkNoRowAndLabelQualityByVariant();
    void reconnectBadgeCountsUpAndPlayingResetsIt();
    void errorEventAndFailedOpenForOneFaultScheduleOneReconnect();
    void afterTheFifthFailureOnlyRetryStartsAgain();
    void refusedPlaybackLeavesPlayPauseAlone();
    void closingStopsEverythingAndStartsOneLastSave();
    void liveVariantNeitherSeeksNorReconnects();
    void engineReportsNotifyOnlyWhatTheyChange_data();
    void engineReportsNotifyOnlyWhatTheyChange();
};

// Qt Test finds init() and cleanup() by name, so these two slots pass the calls on to the fixture.
// They run around every data row, which therefore starts from a newly set up fixture.
void PlayerControlsTest::init()
{
    setUp();
}

void PlayerControlsTest::cleanup()
{
    tearDown();
}

void PlayerControlsTest::muteRemembersTheLastAudibleVolume_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("after");
    QTest::addColumn<double>("lastAudible");
    QTest::newRow("mute at 40 stores 0, keeps 40") << 40.0 << 0.0 << 40.0;
    // No audible volume was set before the 0, so unmuting has nothing of the user's to go back to
    // and gives 100.
    QTest::newRow("unmute at 0 restores 100 on a fresh installation") << 0.0 << 100.0 << 100.0;
}

void PlayerControlsTest::muteRemembersTheLastAudibleVolume()
{
    QFETCH(double, volume);
    QFETCH(double, after);
    QFETCH(double, lastAudible);

    PlayerControls& controls = make();
    controls.changeVolume(volume);
    controls.toggleMute();
    QCOMPARE(controls.volume(), after);
    QCOMPARE(controls.lastAudibleVolume(), lastAudible);
    // The controls, the engine and the storage must all hold the same volume after the toggle.
    QCOMPARE(m_player->volume, after);
    QCOMPARE(awaitTask(PlayerSettingsService().getVolume()), after);
}

void PlayerControlsTest::volumeDraggedToZeroStoresZeroAndKeepsTheLastAudible()
{
    PlayerControls& controls = make();
    // Saving 60 stores it as the last audible volume. Changing to 30 moves that value in memory
    // but does not store it, and saving 0 touches neither. That is why the controls remember 30
    // below while the storage still says 60.
    controls.saveVolume(60);
    controls.changeVolume(30);
    controls.saveVolume(0);
    QCOMPARE(controls.volume(), 0.0);
    QCOMPARE(controls.lastAudibleVolume(), 30.0);
    // saveVolume() does not wait for its write, so the stored value is polled.
    QTRY_COMPARE(awaitTask(PlayerSettingsService().getVolume()), 0.0);
    QCOMPARE(awaitTask(PlayerSettingsService().getLastAudibleVolume()), 60.0);
    QCOMPARE(controls.volumeIcon(), QStringLiteral("off"));
}

void PlayerControlsTest::relativeSeekClampsItsTarget_data()
{
    // The target is the position plus the step, held between zero and the duration. From 4 s, ten
    // seconds back would be -6 s and gives 0; from 97 s, ten forward would be 107 s and gives 100
    // s. A duration of zero means unknown and sets no upper limit, so there the target stays 107
    // s.
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint64>("target");
    QTest::newRow("back at 4 s seeks to 0") << qint64(4000) << qint64(100'000) << -10 << qint64(0);
    QTest::newRow("forward 3 s before the end seeks to the end")
        << qint64(97'000) << qint64(100'000) << 10 << qint64(100'000);
    QTest::newRow("no duration: forward not limited") << qint64(97'000) << qint64(0) << 10 << qint64(107'000);
    QTest::newRow("plain back") << qint64(50'000) << qint64(100'000) << -10 << qint64(40'000);
}

void PlayerControlsTest::relativeSeekClampsItsTarget()
{
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(int, seconds);
    QFETCH(qint64, target);

    PlayerControls& controls = make();
    m_player->reportDuration(std::chrono::milliseconds(duration));
    m_player->reportPosition(std::chrono::milliseconds(position));
    awaitTask(controls.seekRelativeTask(std::chrono::seconds(seconds)));
    // The engine gets an absolute target in milliseconds, not the relative step, and the seek must
    // be the last call it received.
    QCOMPARE(m_player->calls.last(), (FakeMediaPlayer::Call{"seek", {QString::number(target)}}));
    QCOMPARE(controls.position().count(), target); // the bar moves before the engine confirms
    QCOMPARE(overlay().seekFeedbackSeconds(), seconds);
    QVERIFY(!overlay().showControls()); // a relative seek hides the overlay
}

void PlayerControlsTest::sliderSeekNeedsADuration_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QStringList>("seeks");
    QTest::newRow("no duration: nothing sought") << qint64(0) << 0.5 << QStringList{};
    QTest::newRow("half of 100 s") << qint64(100'000) << 0.5 << QStringList{"50000"};
    // Half of 3 ms is 1.5 ms, which must be rounded to 2; cutting the fraction would give 1.
    QTest::newRow("rounded to the millisecond") << qint64(3) << 0.5 << QStringList{"2"};
}

void PlayerControlsTest::sliderSeekNeedsADuration()
{
    QFETCH(qint64, duration);
    QFETCH(double, fraction);
    QFETCH(QStringList, seeks);

    PlayerControls& controls = make();
    m_player->reportDuration(std::chrono::milliseconds(duration));
    overlay().singleTap(); // hidden
    controls.seekToFraction(fraction);
    QVERIFY(overlay().showControls()); // shown even when nothing is sought
    QStringList sought;
    // Only seeks are collected, so an empty list means that none was sent, whatever other calls
    // the player recorded.
    for (const auto& call : m_player->calls) {
        if (call.name == QLatin1String("seek"))
            sought.append(call.arguments.first());
    }
    QCOMPARE(sought, seeks);
}

void PlayerControlsTest::dismissedSheetsChangeNothing()
{
    PlayerControls& controls = make();
    const auto rate = controls.playbackRate();
    controls.openPlaybackSpeed();
    // An invalid QVariant is the answer of a sheet that was closed without a choice.
    controls.playbackSpeedChosen(QVariant());
    controls.openAspectRatio();
    controls.aspectModeChosen(QVariant());
    controls.openSubtitleSettings();
    controls.subtitleSettingsChosen(QVariant());
    QCOMPARE(controls.playbackRate(), rate);
    QCOMPARE(controls.aspectMode(), PlayerAspectMode::fit);
    QCOMPARE(controls.subtitleSettings(), SubtitleAppearanceSettings{});
    // Equal values alone would not reveal that the old ones were applied or saved again, so the
    // engine must have received no call and the preferences must hold no key.
    QCOMPARE(m_player->count("rate"), 0);
    QCOMPARE(m_player->count("property"), 0);
    QVERIFY(m_platform->preferences->keys().isEmpty());
}

void PlayerControlsTest::chosenSheetValuesApplyAndAreStored()
{
    PlayerControls& controls = make();
    QSignalSpy aspect(&controls, &PlayerControls::aspectSheetRequested);
    controls.openAspectRatio();
    // The request carries the mode in force, here the default fit, as its first argument.
    QCOMPARE(aspect.first().first().toString(), QStringLiteral("fit"));
    controls.aspectModeChosen(QStringLiteral("fit")); // the current mode is saved again
    controls.aspectModeChosen(QStringLiteral("zoom"));
    controls.playbackSpeedChosen(1.25);
    SubtitleAppearanceSettings subtitles;
    subtitles.delayMilliseconds = 1500;
    subtitles.fontSize = 40;
    // The answer is the full settings map with two entries replaced, so the fields left alone keep
    // their current values.
    QVariantMap edited = controls.subtitleSettingsMap();
    edited.insert(QStringLiteral("delayMilliseconds"), 1500);
    edited.insert(QStringLiteral("fontSize"), 40.0);
    controls.subtitleSettingsChosen(edited);

    QCOMPARE(controls.aspectMode(), PlayerAspectMode::zoom);
    QCOMPARE(controls.videoFit(), VideoFit::Cover);
    QCOMPARE(controls.playbackRateText(), QStringLiteral("1.25×"));
    QCOMPARE(m_player->rate, 1.25);
    QCOMPARE(controls.subtitleSettings(), subtitles);
    // mpv takes the delay in seconds, so 1500 ms is written as 1.500. It is polled because the
    // property may reach the engine after the call returns.
    QTRY_COMPARE(m_player->engineProperties.value("sub-delay"), QStringLiteral("1.500"));
    const PlayerExperiencePreferences stored = awaitTask(PlayerExperienceSettingsService().loadPreferences());
    QCOMPARE(stored.aspectMode, PlayerAspectMode::zoom);
    QCOMPARE(stored.playbackRate, 1.25);
    QCOMPARE(stored.subtitles, subtitles);
}

void PlayerControlsTest::trackChoiceSelectsAndRemembersIt()
{
    PlayerControls& controls = make();
    MediaTrack english = MediaTrack::withId("2");
    english.language = "eng";
    m_player->reportTracks(
        {MediaTrack::withId("1"), english, MediaTrack::withId("3"), MediaTrack::withId("4")}, {}, {});
    QSignalSpy sheets(&controls, &PlayerControls::trackSheetRequested);
    controls.openAudioTracks();
    const QVariantMap sheet = sheets.first().first().toMap();
    const QVariantList rows = sheet.value("rows").toList();
    QCOMPARE(rows.size(), 6); // "auto", "no" and four tracks
    QCOMPARE(rows.at(0).toMap().value("label").toString(), QStringLiteral("auto"));
    // Rows 0 and 1 are the fixed entries, so the track with id 2 stands at index 3. It has a
    // language but no title and is labelled by that.
    QCOMPARE(rows.at(3).toMap().value("label").toString(), QStringLiteral("eng"));
    QVERIFY(sheet.value("alwaysShowScrollBar").toBool());

    controls.chooseTrack(QStringLiteral("audio"), QStringLiteral("2"));
    // The choice is remembered under this item's own key, movie:77, and polled because it is
    // stored by a task.
    QTRY_COMPARE(awaitTask(PlayerExperienceSettingsService().loadRememberedTracks("movie:77")).audio,
                 std::optional<QString>("2"));
    QCOMPARE(m_player->calls.last(), (FakeMediaPlayer::Call{"track", {"audio", "2"}}));

    // One track fewer gives two fixed entries and three tracks, which is where the scroll bar
    // stops being shown permanently: six rows have it, five do not.
    m_player->reportTracks({MediaTrack::withId("1"), english, MediaTrack::withId("3")}, {}, {});
    controls.openAudioTracks();
    QVERIFY(!sheets.last().first().toMap().value("alwaysShowScrollBar").toBool()); // five entries
}

void PlayerControlsTest::trackSheetsMarkNoRowAndLabelQualityByVariant()
{
    PlayerControls& controls = make(PlayerControlsVariant::series());
    MediaTrack sized = MediaTrack::withId("1");
    sized.width = 1920;
    sized.height = 1080;
    // The first list holds the audio tracks and the third the video tracks.
    m_player->reportTracks({MediaTrack::withId("1"), MediaTrack::withId("2")}, {}, {sized});
    QSignalSpy sheets(&controls, &PlayerControls::trackSheetRequested);

    // No row is marked, under "auto" or after a choice.
    controls.openVideoTracks();
    QVariantList rows = sheets.last().first().toMap().value("rows").toList();
    QStringList labels;
    QList<bool> marks;
    for (const QVariant& row : rows) {
        labels.append(row.toMap().value("label").toString());
        marks.append(row.toMap().value("current").toBool());
    }
    // The first two rows are the entries for automatic and for no track, which both read auto
    // under the series rule; the third is the sized track.
    QCOMPARE(labels, (QStringList{"auto", "auto", "1920x1080"}));
    QCOMPARE(marks, (QList<bool>{false, false, false}));

    controls.chooseTrack(QStringLiteral("audio"), QStringLiteral("2"));
    // The engine must report track 2 as selected before the sheet is opened again, otherwise the
    // missing mark would prove nothing.
    QTRY_COMPARE(m_player->state().audioTrack.id, QStringLiteral("2"));
    controls.openAudioTracks();
    rows = sheets.last().first().toMap().value("rows").toList();
    marks.clear();
    for (const QVariant& row : rows)
        marks.append(row.toMap().value("current").toBool());
    QCOMPARE(marks, (QList<bool>{false, false, false, false}));
}

void PlayerControlsTest::reconnectBadgeCountsUpAndPlayingResetsIt()
{
    PlayerControls& controls = make();
    m_player->reportError("lost");
    QVERIFY(controls.hasError());
    // The schedule holds the attempt, the limit and the delay: the first of five attempts, due in
    // 2 s.
    QCOMPARE(controls.reconnectSchedule(), (ReconnectSchedule{1, 5, 2s}));
    m_clock->advance(2s);
    QCOMPARE(m_reopens, 1);
    QVERIFY(!controls.reconnecting()); // a reopen clears it through beginOpen; the timer has run
    m_player->reportError("lost again");
    // Nothing has played since the first failure, so the count goes on to 2 and the delay grows
    // from 2 s to 4 s.
    QCOMPARE(controls.reconnectSchedule(), (ReconnectSchedule{2, 5, 4s}));

    m_player->reportPlaying(true); // recovered on its own
    QVERIFY(!controls.hasError());
    QVERIFY(!controls.reconnecting());
    // Ten seconds is well past the 4 s delay, so a timer that was still alive would have caused a
    // second reopen.
    m_clock->advance(10s);
    QCOMPARE(m_reopens, 1); // the pending reconnect was cancelled
    m_player->reportError("lost once more");
    // Playing also reset the count, so this error is attempt 1 again with a delay of 2 s, and not
    // attempt 3.
    QCOMPARE(controls.reconnectSchedule(), (ReconnectSchedule{1, 5, 2s}));
}

void PlayerControlsTest::errorEventAndFailedOpenForOneFaultScheduleOneReconnect()
{
    PlayerControls& controls = make();
    // One failure can be told twice, by the engine's error event and by the open that fails. The
    // second report must neither raise the attempt to 2 nor start another timer.
    m_player->reportError("refused");
    controls.failOpen();
    QCOMPARE(controls.reconnectSchedule(), (ReconnectSchedule{1, 5, 2s}));
    // A minute leaves ample time for a doubled timer to show itself as a second reopen.
    m_clock->advance(60s);
    QCOMPARE(m_reopens, 1);
}

void PlayerControlsTest::afterTheFifthFailureOnlyRetryStartsAgain()
{
    PlayerControls& controls = make();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        controls.failOpen();
        QCOMPARE(controls.reconnectAttempt(), attempt);
        // Thirty seconds outlasts the delay of each attempt, so every failure is followed by its
        // reopen before the next one comes.
        m_clock->advance(30s);
    }
    QCOMPARE(m_reopens, 5);
    // beginOpen() does not reset the count. The failure after it is the sixth, finds the five
    // attempts used up and leaves the error standing without a new timer.
    controls.beginOpen();
    controls.failOpen();
    QVERIFY(controls.hasError());
    QVERIFY(!controls.reconnecting());
    m_clock->advance(60s);
    QCOMPARE(m_reopens, 5);

    // A retry reopens at once, without the clock moving, and starts the count afresh, so the next
    // failure is attempt 1 of 5 again.
    awaitTask(controls.retryTask());
    QCOMPARE(m_reopens, 6);
    controls.failOpen();
    QCOMPARE(controls.reconnectSchedule(), (ReconnectSchedule{1, 5, 2s}));
}

void PlayerControlsTest::refusedPlaybackLeavesPlayPauseAlone()
{
    PlayerControls& controls = make();
    // Hides the overlay, so the check below can tell that a refused toggle did not bring it back.
    overlay().singleTap();
    m_allowed = false;
    awaitTask(controls.togglePlayPauseTask());
    QVERIFY(!overlay().showControls());
    QVERIFY(m_player->calls.isEmpty());
}

void PlayerControlsTest::closingStopsEverythingAndStartsOneLastSave()
{
    PlayerControls& controls = make();
    m_player->reportError("lost");
    QVERIFY(controls.reconnecting());
    // The 2 s reconnect delay also runs out in this time, but only saves are counted in m_saves.
    m_clock->advance(10s);
    QCOMPARE(m_saves, 1); // the 10-second tick
    // The player is deleted some time after close() returns. A QPointer becomes null at that
    // moment, so it can be polled.
    QPointer<FakeMediaPlayer> player = m_player;
    controls.close();
    // One save from the tick and one from closing make two.
    QCOMPARE(m_saves, 2);
    // A timer left running could still fire on controls that have been closed.
    QCOMPARE(m_clock->pendingTimers(), 0);
    QTRY_VERIFY(!player);
    // A second close() must change nothing, above all not save again.
    controls.close();
    QCOMPARE(m_saves, 2);
}

void PlayerControlsTest::liveVariantNeitherSeeksNorReconnects()
{
    PlayerControls& controls = make(PlayerControlsVariant::live());
    // Media is opened and reported as playing so that the double tap has something to pause. The
    // recorded calls are then cleared, which leaves the tap's own effect alone in the list.
    awaitTask(m_player->open("http://channel", {}));
    m_player->reportPlaying(true);
    m_player->calls.clear();
    // A false result means that the key was not taken, as a live channel has no seek for it.
    QVERIFY(!overlay().handleKey(Qt::Key_Left, Qt::NoModifier));
    overlay().doubleTapDown(5); // far left: still play/pause on a live channel
    overlay().doubleTap(100);
    QTRY_COMPARE(m_player->callNames(), QStringList{"pause"});
    m_player->reportError("lost");
    QVERIFY(controls.hasError());
    QVERIFY(!controls.reconnecting());
    // In the default variant a minute would bring six save ticks and a reconnect; here both
    // counters stay at zero.
    m_clock->advance(60s);
    QCOMPARE(m_reopens, 0);
    QCOMPARE(m_saves, 0); // no progress tick on a live channel
}

void PlayerControlsTest::engineReportsNotifyOnlyWhatTheyChange_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("notified");
    // The fraction and both texts depend on position and duration together, so a change to either
    // one notifies the same five properties. The names follow the order in which the properties
    // are declared, because the lists are compared item by item.
    const QStringList position{"position", "duration", "progressFraction", "positionText", "durationText"};
    QTest::newRow("a position tick") << "position" << position;
    QTest::newRow("the duration") << "duration" << position;
    QTest::newRow("buffering") << "buffering"
                               << QStringList{"isPlaying", "isLoading", "hasError", "errorText"};
}

// A view binds each property through its notify signal: a position tick many times a second must not
// re-evaluate the overlay, badges, sheets' inputs or volume.
void PlayerControlsTest::engineReportsNotifyOnlyWhatTheyChange()
{
    QFETCH(QString, report);
    QFETCH(QStringList, notified);
    PlayerControls& controls = make();
    // Sets a baseline, so that what the first reports of their kind trigger is over before the
    // spies are attached. Buffering is switched on and off again to make the report of true
    // further down a real change.
    m_player->reportDuration(100s);
    m_player->reportPosition(1s);
    m_player->reportBuffering(true);
    m_player->reportBuffering(false);
    // Delivers what is still queued from the baseline, which would otherwise be counted by the
    // spies.
    QCoreApplication::processEvents();
    const QMetaObject* meta = controls.metaObject();
    // The spies are held by pointer, because a QSignalSpy cannot be copied or moved when the
    // vector grows.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    // Starting at propertyOffset() leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A property without a notify signal has nothing to watch. Properties that share a signal
        // each get their own spy, so all their names appear when it fires.
        if (property.hasNotifySignal())
            spies.emplace_back(QString::fromLatin1(property.name()),
                               std::make_unique<QSignalSpy>(&controls, property.notifySignal()));
    }
    // Each report differs from the baseline, 2 s against 1 s or 120 s against 100 s, since an
    // unchanged value need not notify anyone.
    if (report == QLatin1String("position"))
        m_player->reportPosition(2s);
    else if (report == QLatin1String("duration"))
        m_player->reportDuration(120s);
    else
        m_player->reportBuffering(true); // the stream waits for data
    // Notifications may be queued and sent later, so the event loop gets a turn before the spies
    // are read.
    QCoreApplication::processEvents();
    QStringList fired;
    for (const auto& [name, spy] : spies) {
        if (!spy->isEmpty())
            fired.append(name);
    }
    // The whole list is compared, so a property notified without need fails the test just as a
    // missing one does.
    QCOMPARE(fired, notified);
}

QTEST_GUILESS_MAIN(PlayerControlsTest)
#include "tst_player_controls.moc"
