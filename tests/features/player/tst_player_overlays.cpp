// The full-screen players' shared frame and seek mark in a real Qt Quick window: the mark comes back for
// every seek, and pointer movement over the controls keeps them shown and lets a click act.
#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "ManualClock.h"
#include "PlayerControls.h"
#include "PlayerOverlay.h"
#include "PlayerVideoItem.h"
#include "QmlTestScene.h"

#include <QQmlProperty>

using namespace std::chrono_literals;

namespace {

QPoint sceneCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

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
        m_warnings.clear();
        connect(&m_scene->engine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                m_warnings.append(warning.toString());
        });
    }
    void cleanup()
    {
        QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(QLatin1Char('\n'))));
        m_scene.reset();
        m_overlay.reset();
        m_controls.reset();
        m_platform.reset();
    }

    void seekMarkComesBackForEverySeek_data();
    void seekMarkComesBackForEverySeek();
    void pointerOverTheControlsKeepsThemAndAClickActs();

private:
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<QmlTestScene> m_scene;
    std::unique_ptr<PlayerControls> m_controls;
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
    auto seek = [&](int serial, int seconds) {
        if (serialFirst)
            mark->setProperty("serial", serial);
        mark->setProperty("seconds", seconds);
        if (!serialFirst)
            mark->setProperty("serial", serial);
    };

    for (int serial = 1; serial <= 3; ++serial) {
        seek(serial, serial % 2 ? -10 : 10);
        QTRY_VERIFY(bubble->isVisible() && qFuzzyCompare(bubble->opacity(), 1.0));
        // 720 ms later the overlay clears the mark; it fades out.
        mark->setProperty("seconds", 0);
        QTRY_VERIFY(!bubble->isVisible());
    }
}

void PlayerOverlaysTest::pointerOverTheControlsKeepsThemAndAClickActs()
{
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
    QTRY_VERIFY((probe = m_scene->find("probe")) && probe->isVisible() && probe->width() > 0);
    QQuickWindow& window = m_scene->window();
    const QPoint onProbe = sceneCentre(probe);
    // The probe takes the hover as a desktop's buttons do (the offscreen platform turns hover effects off).

    // Moving over a button restarts the five seconds like anywhere else on the screen.
    QTest::mouseMove(&window, QPoint(10, 10));
    clock->advance(4s);
    QTest::mouseMove(&window, onProbe);
    QTest::mouseMove(&window, onProbe + QPoint(3, 0));
    clock->advance(2s);
    QVERIFY(m_overlay->showControls());
    clock->advance(4s);
    QVERIFY(!m_overlay->showControls()); // a pointer at rest lets them go

    // Hidden: moving onto the bar brings them back, and the click on the button acts.
    QTest::mouseMove(&window, onProbe + QPoint(-3, 0));
    QVERIFY(m_overlay->showControls());
    QTest::mouseClick(&window, Qt::LeftButton, {}, onProbe + QPoint(-3, 0));
    QTRY_COMPARE(QQmlProperty::read(root, "clicks").toInt(), 1);
    QVERIFY(m_overlay->showControls());

    // Subtitles keep clear of the shown bar, and go back down when it hides.
    auto* video = m_scene->find("playerVideo");
    QVERIFY(video);
    const qreal barTop = probe->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(video->property("subtitleBottomInset").toReal() >= window.height() - barTop,
             qPrintable(QString::number(video->property("subtitleBottomInset").toReal())));
    clock->advance(5s);
    QTRY_COMPARE(video->property("subtitleBottomInset").toReal(), 0.0);
}

QTEST_MAIN(PlayerOverlaysTest)
#include "tst_player_overlays.moc"
