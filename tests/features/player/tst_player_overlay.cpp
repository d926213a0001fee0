/*
 * Runs the overlay logic without a window: make() builds the controls, overlay() gives the object
 * under test, and the engine double records what reaches it. Time moves only when a test advances
 * m_clock, so the limits for hiding can be checked to the millisecond. Calls to the engine may
 * arrive through the event loop, which is why the tests that look for them wait or process events
 * first.
 */
#include "AwaitTask.h"
#include "PlayerControlsFixture.h"
#include "core/player/PlayerExperienceSettingsService.h"
#include "core/player/PlayerSettingsService.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

// The players' overlay (auto-hide, taps, keys, seek mark, help) over real controls, in virtual time over the
// fake engine: every timer runs on the manual clock.
class PlayerOverlayTest : public PlayerControlsFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void overlayHidesFiveSecondsAfterTheLastShowing();
    void singleTapTogglesTheOverlay();
    void helpStopsTheAutoHideAndClosingItShowsTheOverlayAgain();
    void twoQuickSeeksShowTwoMarksAndTheLastClearsAfter720ms();
    void doubleTapActsByZone_data();
    void doubleTapActsByZone();
    void keysReachTheirActions_data();
    void keysReachTheirActions();
    void fullScreenKeyFlipsTheWindowAndEscapeLeavesItAsItIs();
};

// Qt Test finds init and cleanup by name and runs them around every test function and every data
// row, so they just forward to the fixture.
void PlayerOverlayTest::init()
{
    setUp();
}

void PlayerOverlayTest::cleanup()
{
    tearDown();
}

void PlayerOverlayTest::overlayHidesFiveSecondsAfterTheLastShowing()
{
    PlayerControls& controls = make();
    QVERIFY(overlay().showControls());
    m_clock->advance(4s);
    // Without this restart the overlay would hide at 5 s. With it, it is still shown at 4 + 4.999
    // s and gone at 9 s.
    overlay().showControlsNow(); // restarts the full five seconds
    m_clock->advance(4999ms);
    QVERIFY(overlay().showControls());
    m_clock->advance(1ms);
    QVERIFY(!overlay().showControls());
}

void PlayerOverlayTest::singleTapTogglesTheOverlay()
{
    PlayerControls& controls = make();
    // The overlay is already shown after make(), so the first tap hides it. The second shows it
    // and starts a full five seconds.
    overlay().singleTap();
    QVERIFY(!overlay().showControls());
    overlay().singleTap();
    QVERIFY(overlay().showControls());
    m_clock->advance(5s);
    QVERIFY(!overlay().showControls());
}

void PlayerOverlayTest::helpStopsTheAutoHideAndClosingItShowsTheOverlayAgain()
{
    PlayerControls& controls = make();
    QSignalSpy help(&overlay(), &PlayerOverlay::shortcutsHelpRequested);
    overlay().openShortcutsHelp();
    QCOMPARE(help.size(), 1);
    // Twelve times the hide delay: a timer still running behind the help would have hidden the
    // overlay long before.
    m_clock->advance(60s);
    QVERIFY(overlay().showControls());
    overlay().shortcutsHelpClosed();
    m_clock->advance(4s);
    QVERIFY(overlay().showControls());
    m_clock->advance(1s);
    QVERIFY(!overlay().showControls());
}

void PlayerOverlayTest::twoQuickSeeksShowTwoMarksAndTheLastClearsAfter720ms()
{
    PlayerControls& controls = make();
    m_player->reportDuration(100s);
    controls.seekRelative(10);
    // Both seeks are of 10 seconds, so the seconds alone cannot tell a new mark from the old one;
    // the serial has to grow.
    const int first = overlay().seekFeedbackSerial();
    m_clock->advance(500ms);
    controls.seekRelative(10);
    QCOMPARE(overlay().seekFeedbackSerial(), first + 1);
    QCOMPARE(controls.position(), 20s);
    // The second seek came at 500 ms and its mark runs 720 ms from there, to 1220 ms. At 1219 ms
    // it still stands, although the first mark's time ended at 720 ms.
    m_clock->advance(719ms);
    QCOMPARE(overlay().seekFeedbackSeconds(), 10);
    m_clock->advance(1ms);
    QCOMPARE(overlay().seekFeedbackSeconds(), 0);
}

void PlayerOverlayTest::doubleTapActsByZone_data()
{
    // Percent of the width, as doubleTap gets a width of 100. The limits 35 and 65 themselves
    // belong to the middle zone.
    QTest::addColumn<double>("x"); // negative: no double-tap-down recorded
    QTest::addColumn<QString>("call");
    QTest::newRow("34 % seeks back") << 34.0 << "seek";
    QTest::newRow("35 % toggles") << 35.0 << "pause";
    QTest::newRow("65 % toggles") << 65.0 << "pause";
    QTest::newRow("66 % seeks forward") << 66.0 << "seek";
    QTest::newRow("no position recorded toggles") << -1.0 << "pause";
}

void PlayerOverlayTest::doubleTapActsByZone()
{
    QFETCH(double, x);
    QFETCH(QString, call);

    PlayerControls& controls = make();
    awaitTask(m_player->open("http://clip", {}));
    m_player->reportPlaying(true);
    // Drops what the set-up recorded, because the comparison below expects the tap's call and no
    // other.
    m_player->calls.clear();
    if (x >= 0)
        overlay().doubleTapDown(x);
    overlay().doubleTap(100);
    QTRY_COMPARE(m_player->callNames(), QStringList{call});
}

void PlayerOverlayTest::keysReachTheirActions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("call");
    QTest::newRow("left seeks") << int(Qt::Key_Left) << true << "seek";
    QTest::newRow("space pauses") << int(Qt::Key_Space) << true << "pause";
    QTest::newRow("up is not the movie's") << int(Qt::Key_Up) << false << "";
}

void PlayerOverlayTest::keysReachTheirActions()
{
    QFETCH(int, key);
    QFETCH(bool, handled);
    QFETCH(QString, call);

    PlayerControls& controls = make();
    awaitTask(m_player->open("http://clip", {}));
    m_player->reportPlaying(true);
    m_player->calls.clear();
    QCOMPARE(overlay().handleKey(key, Qt::NoModifier), handled);
    // Held keys repeat: the same press again acts again.
    QCOMPARE(overlay().handleKey(key, Qt::NoModifier), handled);
    // Lets queued calls arrive, or the check for no calls could pass merely by looking too early.
    QCoreApplication::processEvents();
    if (call.isEmpty())
        QVERIFY(m_player->calls.isEmpty());
    else
        QTRY_COMPARE(m_player->calls.first().name, call);
}

void PlayerOverlayTest::fullScreenKeyFlipsTheWindowAndEscapeLeavesItAsItIs()
{
    PlayerControls& controls = make();
    QSignalSpy leaving(&controls, &PlayerControls::exitRequested);
    // Hides the overlay, so the check after the F key proves that the key brought it back.
    overlay().singleTap();
    QVERIFY(overlay().handleKey(Qt::Key_F, Qt::NoModifier));
    QVERIFY(m_platform->windowManager->fullScreen);
    QVERIFY(overlay().showControls());
    QVERIFY(overlay().handleKey(Qt::Key_Escape, Qt::NoModifier));
    QTRY_COMPARE(leaving.size(), 1);
    QCOMPARE(m_saves, 1); // the progress is stored before leaving
    QVERIFY(m_platform->windowManager->fullScreen);
}

// No window is opened here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(PlayerOverlayTest)
#include "tst_player_overlay.moc"
