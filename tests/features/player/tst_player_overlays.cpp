// The full-screen players' shared frame and seek mark in a real Qt Quick window: the mark comes back for
// every seek, and pointer movement over the controls keeps them shown and lets a click act.
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "ManualClock.h"
#include "PlayerControls.h"
#include "PlayerOverlay.h"

#include <AwaitTask.h>
#include "PlayerVideoItem.h"
#include "QmlTestScene.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <functional>

using namespace std::chrono_literals;

namespace {

// The mouse functions of Qt Test take whole window pixels, so the centre is mapped to the scene
// and rounded. Call it after the layout is done: an item still without a size gives its top left
// corner.
QPoint sceneCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Tests load a small QML scene and, where they need a player, build controls and overlay in C++
// and hand them to the scene's root as properties. QML warnings are gathered along the way, and
// cleanup fails a test that caused one, such as a broken binding.
class PlayerOverlaysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Uses the engine library, which holds the module Corvane.Player, so the linker keeps it.
        QVERIFY(PlayerVideoItem::staticMetaObject.className());
    }
    void init()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_scene = std::make_unique<QmlTestScene>();
        // One test object serves all the tests, so the list would otherwise carry warnings over
        // from the test before.
        m_warnings.clear();
        // Connected before a test loads its QML, so warnings raised during loading count too.
        connect(&m_scene->engine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                m_warnings.append(warning.toString());
        });
    }
    void cleanup()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        // The order matters: the scene's items hold plain pointers to the overlay and the
        // controls, and the overlay refers to the controls. Whatever uses an object goes before
        // it.
        m_scene.reset();
        m_overlay.reset();
        m_controls.reset();
        m_platform.reset();
    }

    void seekMarkComesBackForEverySeek_data();
    void seekMarkComesBackForEverySeek();
    void pointerOverTheControlsKeepsThemAndAClickActs();
    void closingASheetNeverLeavesThePlayer_data();
    void closingASheetNeverLeavesThePlayer();
    void sidePanelsStopAboveTheBottomControls();
    void errorViewOffersPlayNotPause();
    void reconnectBadgeShowsItsTurningRing();

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QmlTestScene> m_scene;
    std::unique_ptr<PlayerControls> m_controls;
    // Built from *m_controls, so it is made after them and must be destroyed before them.
    std::unique_ptr<PlayerOverlay> m_overlay;
    QStringList m_warnings;
};

void PlayerOverlaysTest::seekMarkComesBackForEverySeek_data()
{
    // The overlay changes both under one signal, so a view may see either first.
    QTest::addColumn<bool>("serialFirst");
    QTest::newRow("serial, then seconds") << true;
    QTest::newRow("seconds, then serial") << false;
}

// Plays the overlay's part by writing the mark's two properties directly, so it needs neither
// controls nor a clock.
void PlayerOverlaysTest::seekMarkComesBackForEverySeek()
{
    QFETCH(bool, serialFirst);
    QQuickItem* root = m_scene->load("import QtQuick\nimport Corvane.Features.Player\n"
                                     "Item { width: 800; height: 600\n"
                                     " PlayerSeekFeedbackOverlay { objectName: \"mark\" }\n}\n");
    QVERIFY(root);
    auto* mark = m_scene->find("mark");
    auto* bubble = m_scene->find("seekFeedbackBubble");
    QVERIFY(mark && bubble);
    // Writes the pair in the row's order. With the serial first, the view sees a new serial while
    // the seconds are still 0; the other way round, it sees new seconds under the old serial.
    auto seek = [&](int serial, int seconds) {
        if (serialFirst)
            mark->setProperty("serial", serial);
        mark->setProperty("seconds", seconds);
        if (!serialFirst)
            mark->setProperty("serial", serial);
    };

    // Three rounds, with -10, 10 and -10 seconds. The first starts from a fresh item; the later
    // ones show that the mark recovers from a finished fade.
    for (int serial = 1; serial <= 3; ++serial) {
        seek(serial, serial % 2 ? -10 : 10);
        // Visible alone is not enough: a bubble left half faded by the round before would pass, so
        // full opacity is awaited as well.
        QTRY_VERIFY(bubble->isVisible() && qFuzzyCompare(bubble->opacity(), 1.0));
        // 720 ms later the overlay clears the mark; it fades out.
        mark->setProperty("seconds", 0);
        // Waits for the fade to end, so the next round starts from a hidden bubble.
        QTRY_VERIFY(!bubble->isVisible());
    }
}

void PlayerOverlaysTest::pointerOverTheControlsKeepsThemAndAClickActs()
{
    // Shared with the controls, so the test can move the time that their timers run on.
    auto clock = std::make_shared<ManualClock>();
    m_controls = std::make_unique<PlayerControls>(
        PlayerControlsVariant::movie(),
        PlayerControlsEnvironment{.player = std::make_unique<FakeMediaPlayer>(),
                                  .clock = clock,
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    m_overlay = std::make_unique<PlayerOverlay>(*m_controls);
    m_controls->start();
    m_overlay->start();
    QQuickItem* root =
        m_scene->load("import QtQuick\nimport QtQuick.Controls\nimport Corvane.Features.Player\n"
                      "PlayerControlsFrame {\n id: frame\n width: 800; height: 600\n property int clicks: 0\n"
                      " bottomRow: Component { Button { objectName: \"probe\"; text: \"Probe\"; "
                      "hoverEnabled: true; onClicked: frame.clicks++ } }\n"
                      "}\n");
    QVERIFY(root);
    root->setProperty("controls", QVariant::fromValue(m_controls.get()));
    root->setProperty("overlay", QVariant::fromValue(m_overlay.get()));
    QQuickItem* probe = nullptr;
    // The row is created once the controls and the overlay are set, so the search itself is
    // repeated until the button is there and has a width. Its position is read only after that.
    QTRY_VERIFY((probe = m_scene->find("probe")) && probe->isVisible() && probe->width() > 0);
    QQuickWindow& window = m_scene->window();
    const QPoint onProbe = sceneCentre(probe);
    // The probe takes the hover as a desktop's buttons do (the offscreen platform turns hover effects off).

    // Moving over a button restarts the five seconds like anywhere else on the screen.
    QTest::mouseMove(&window, QPoint(10, 10));
    // Counted from the first move: the pointer reaches the button at 4 s, the overlay is still
    // shown at 6 s, past the first move's limit of 5 s, and at 10 s it is gone, as the last move's
    // time ended at 9 s.
    clock->advance(4s);
    QTest::mouseMove(&window, onProbe);
    // This move starts and ends inside the button, so it covers movement over the button as well
    // as entering it.
    QTest::mouseMove(&window, onProbe + QPoint(3, 0));
    clock->advance(2s);
    QVERIFY(m_overlay->showControls());
    clock->advance(4s);
    QVERIFY(!m_overlay->showControls()); // a pointer at rest lets them go

    // Hidden: moving onto the bar brings them back, and the click on the button acts.
    QTest::mouseMove(&window, onProbe + QPoint(-3, 0));
    QVERIFY(m_overlay->showControls());
    // Clicks where the pointer already rests, so the click brings no movement of its own.
    QTest::mouseClick(&window, Qt::LeftButton, {}, onProbe + QPoint(-3, 0));
    QTRY_COMPARE(QQmlProperty::read(root, "clicks").toInt(), 1);
    // The click belongs to the button alone: it must not also count as a tap that toggles the
    // overlay away.
    QVERIFY(m_overlay->showControls());

    // Subtitles keep clear of the shown bar, and go back down when it hides.
    auto* video = m_scene->find("playerVideo");
    QVERIFY(video);
    // The inset is measured from the bottom, the bar's top from above. With the button's top at
    // 540 in a window 600 high, the inset must be at least 60.
    const qreal barTop = probe->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(video->property("subtitleBottomInset").toReal() >= window.height() - barTop,
             qPrintable(QString::number(video->property("subtitleBottomInset").toReal())));
    clock->advance(5s);
    QTRY_COMPARE(video->property("subtitleBottomInset").toReal(), 0.0);
}

void PlayerOverlaysTest::closingASheetNeverLeavesThePlayer_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("how");
    // Two sheets and two ways to close them make four rows. The name serves twice: the scene's
    // button chooses by it what to open, and the test finds the open sheet by it.
    for (const char* sheet : {"playerShortcutsHelp", "playerInfoSheet"}) {
        QTest::addRow("%s, Escape", sheet) << sheet << "escape";
        QTest::addRow("%s, click outside", sheet) << sheet << "click";
    }
}

// The Escape or click that closes a sheet must be used up by it and not reach the player below,
// where Escape means leaving. So no exit may be counted after closing, and exactly one after a
// second Escape.
void PlayerOverlaysTest::closingASheetNeverLeavesThePlayer()
{
    QFETCH(QString, sheet);
    QFETCH(QString, how);
    m_controls = std::make_unique<PlayerControls>(
        PlayerControlsVariant::live(),
        PlayerControlsEnvironment{.player = std::make_unique<FakeMediaPlayer>(),
                                  .clock = std::make_shared<ManualClock>(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    m_overlay = std::make_unique<PlayerOverlay>(*m_controls);
    m_controls->start();
    m_overlay->start();
    // Set up before any input, so an exit at any moment of the test is counted.
    QSignalSpy exits(m_controls.get(), &PlayerControls::exitRequested);
    // The sheet opens from a round button with a tooltip, as in the players.
    QQuickItem* root = m_scene->load(
        "import QtQuick\nimport Corvane.Features.Player\n"
        "PlayerControlsFrame { id: frame; width: 800; height: 600\n property int nexts: 0\n"
        " property string sheet\n"
        " topRow: Component { PlayerCircleButton { objectName: \"opener\"; symbol: \"keyboard\"\n"
        "  tooltip: \"Keyboard Shortcuts\"\n"
        "  onClicked: frame.sheet === \"playerShortcutsHelp\" ? frame.overlay.openShortcutsHelp()\n"
        "                                                 : frame.controls.trigger(\"info\") } }\n"
        " bottomRow: Component { PlayerCircleButton { objectName: \"next\"; symbol: \"skip-next\"\n"
        "  onClicked: frame.nexts++ } }\n"
        "}\n");
    QVERIFY(root);
    // Must be set before the click, as the button's handler reads it to choose the sheet.
    root->setProperty("sheet", sheet);
    root->setProperty("controls", QVariant::fromValue(m_controls.get()));
    root->setProperty("overlay", QVariant::fromValue(m_overlay.get()));
    QQuickWindow& window = m_scene->window();
    QQuickItem* opener = nullptr;
    QTRY_VERIFY((opener = m_scene->find("opener")) && opener->width() > 0);
    // The keys go to the item with the focus, so the frame must hold it before the sheet takes it
    // and get it back afterwards.
    QTRY_VERIFY(root->hasActiveFocus());
    // Active as the app's window is: pop-ups take Escape as a shortcut only then.
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Hovers the button before pressing it, as a real pointer does, so its tooltip may come into
    // play too.
    QTest::mouseMove(&window, sceneCentre(opener));
    QTest::mouseClick(&window, Qt::LeftButton, {}, sceneCentre(opener));
    QObject* popup = nullptr;
    // A Qt Quick pop-up is a QObject and not an item, hence the search among the root's object
    // children. It counts as opened only when its opening transition has ended.
    QTRY_VERIFY((popup = root->findChild<QObject*>(sheet)) && popup->property("opened").toBool());
    // Becomes null when the sheet is destroyed, so the wait below is for its removal and not just
    // for its closing.
    QPointer<QObject> open(popup);

    if (how == QLatin1String("escape"))
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(400, 10));
    QTRY_VERIFY(!open);
    QTRY_VERIFY(root->hasActiveFocus());
    // Checked only after the sheet is gone and the focus is back, so an exit set off while closing
    // is seen here.
    QCOMPARE(exits.count(), 0);

    // The player is there again: its buttons act, and Escape now leaves.
    QQuickItem* next = m_scene->find("next");
    QVERIFY(next);
    QTest::mouseMove(&window, sceneCentre(next));
    // The manual clock stands still in this test, so the overlay cannot time out between this move
    // and the click.
    QTRY_VERIFY(m_overlay->showControls());
    QTest::mouseClick(&window, Qt::LeftButton, {}, sceneCentre(next));
    QTRY_COMPARE(root->property("nexts").toInt(), 1);
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(exits.count(), 1);
}

void PlayerOverlaysTest::sidePanelsStopAboveTheBottomControls()
{
    m_controls = std::make_unique<PlayerControls>(
        PlayerControlsVariant::series(),
        PlayerControlsEnvironment{.player = std::make_unique<FakeMediaPlayer>(),
                                  .clock = std::make_shared<ManualClock>(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    m_overlay = std::make_unique<PlayerOverlay>(*m_controls);
    m_controls->start();
    m_overlay->start();
    // A bottom row as tall as the players' (the 68 px play button).
    QQuickItem* root = m_scene->load("import QtQuick\nimport Corvane.Features.Player\n"
                                     "PlayerControlsFrame { width: 1024; height: 640\n"
                                     " bottomRow: Component { Item { implicitHeight: 68 } } }\n");
    QVERIFY(root);
    root->setProperty("controls", QVariant::fromValue(m_controls.get()));
    root->setProperty("overlay", QVariant::fromValue(m_overlay.get()));
    QQuickItem* slider = nullptr;
    // The slider has a height only after the layout has run; positions read earlier would mean
    // nothing.
    QTRY_VERIFY((slider = m_scene->find("playerProgressSlider")) && slider->isVisible() && slider->height() > 0);
    // The slider is only a part of the bar, so its parent is measured to take in the label too.
    auto* bar = slider->parentItem();
    // Before it is placed the bar sits at 0, and the check below would then ask for an inset of
    // the full 640. Placed at 500, for example, it asks for at least 140.
    QTRY_VERIFY(bar->mapToScene(QPointF(0, 0)).y() > 0);
    // The whole progress bar, its duration label included, lies in the band the panels keep clear of.
    const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
    QTRY_VERIFY2(root->property("bottomControlsInset").toReal() >= root->height() - barTop,
                 qPrintable(QStringLiteral("%1 < %2").arg(root->property("bottomControlsInset").toReal())
                                .arg(root->height() - barTop)));
}

void PlayerOverlaysTest::errorViewOffersPlayNotPause()
{
    auto player = std::make_unique<FakeMediaPlayer>();
    // Kept before the ownership moves to the controls, so the test can still report engine events.
    // It is valid only as long as m_controls lives.
    FakeMediaPlayer* engine = player.get();
    m_controls = std::make_unique<PlayerControls>(
        PlayerControlsVariant::movie(),
        PlayerControlsEnvironment{.player = std::move(player),
                                  .clock = std::make_shared<ManualClock>(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    m_overlay = std::make_unique<PlayerOverlay>(*m_controls);
    m_controls->start();
    m_overlay->start();
    QQuickItem* root = m_scene->load("import QtQuick\nimport Corvane.Features.Player\n"
                                     "PlayerControlsFrame { width: 800; height: 600 }\n");
    QVERIFY(root);
    root->setProperty("controls", QVariant::fromValue(m_controls.get()));
    root->setProperty("overlay", QVariant::fromValue(m_overlay.get()));
    awaitTask(engine->open(QStringLiteral("file:///clip.mkv"), {}));
    // The symbol must first be seen as pause, or finding play after the error would prove nothing.
    engine->reportPlaying(true);
    QTRY_COMPARE(root->property("playPauseSymbol").toString(), QStringLiteral("pause"));

    engine->reportError(QStringLiteral("loading failed"));
    QQuickItem* error = nullptr;
    QTRY_VERIFY((error = m_scene->find("playerErrorView")) && error->isVisible());
    // Compared without waiting: once the error view is visible, the symbol must already have
    // changed.
    QCOMPARE(root->property("playPauseSymbol").toString(), QStringLiteral("play"));
}

void PlayerOverlaysTest::reconnectBadgeShowsItsTurningRing()
{
    QQuickItem* root = m_scene->load("import QtQuick\nimport Corvane.Features.Player\n"
                                     "Rectangle { width: 800; height: 600; color: \"black\"\n"
                                     " PlayerReconnectBadge { label: \"Reconnecting\"; attempt: 1; "
                                     "maxAttempts: 5; delayMs: 2000 }\n}\n");
    QVERIFY(root);
    QQuickItem* text = nullptr;
    // Walks the visual children, as the text has no object name to find it by. It matches only the
    // start of the text, so anything the badge adds after the label does no harm. A std::function
    // is used because the lambda calls itself.
    std::function<void(QQuickItem*)> findText = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->inherits("QQuickText") && child->property("text").toString().startsWith("Reconnecting"))
                text = child;
            findText(child);
        }
    };
    findText(root);
    QVERIFY(text);
    // Relies on the badge's nesting, with the pill two levels above the text. Change this line if
    // an item is added or removed between them.
    QQuickItem* pill = text->parentItem()->parentItem();
    const QRectF pillArea = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
    const qreal textLeft = text->mapToScene(QPointF(0, 0)).x();
    // The window must be exposed before its picture is grabbed.
    QTRY_VERIFY(m_scene->window().isExposed());
    const QImage picture = m_scene->window().grabWindow();
    QVERIFY(!picture.isNull());
    // The picture is in device pixels, the items in logical ones. At a ratio of 2, a window 800
    // wide gives a picture 1600 wide, and x = 30 is read from column 60.
    const qreal scale = picture.width() / qreal(m_scene->window().width());
    // What the badge draws before its text: a ring of some size, not a lone dot.
    int lit = 0;
    // Samples one point per logical pixel between the pill's left edge and the text, over the
    // pill's full height, and adds 1 for each point brighter than 100 of 255.
    for (int y = int(pillArea.top()); y < int(pillArea.bottom()); ++y)
        for (int x = int(pillArea.left()); x < int(textLeft); ++x)
            lit += qGray(picture.pixel(int(x * scale), int(y * scale))) > 100;
    // A dot of 5 by 5 pixels lights at most 25 points and fails; a drawn ring has to reach 30.
    QVERIFY2(lit >= 30, qPrintable(QString::number(lit)));
}

// Creates a GUI application, which the real windows of these tests need.
QTEST_MAIN(PlayerOverlaysTest)
#include "tst_player_overlays.moc"
