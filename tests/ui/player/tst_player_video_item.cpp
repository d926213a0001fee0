#include "QmlWarningGuard.h"
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "GraphicsApiChoice.h"
#include "PlayerVideoItem.h"
#include "core/platform/Platform.h"
#include "core/platform/WakeLock.h"
#include "core/player/MpvPlayer.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs under a real X server (xvfb-run), once with the OpenGL scene graph and once with the software one
// (CTest sets Qt's variable that asks for each): the item must put the engine's picture on screen, not
// only decode it, under both.
class PlayerVideoItemTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheTestPattern();
    void lettersBoxesInOpaqueBlack();
    void tearsDownSafelyWhilePlaying_data();
    void tearsDownSafelyWhilePlaying();
    void holdsTheWakeLockWhileShown();
    void backgroundIsAHiddenOrMinimisedWindow_data();
    void backgroundIsAHiddenOrMinimisedWindow();
    void pausesWhenTheWindowIsHiddenAndDoesNotResume();
    void clipEndsWithoutAnError();
    void isDeclaredInQml();

private:
    QTemporaryDir m_folder;
    QString m_clip;
};

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The seven bars across the upper part of SMPTE colour bars, at 75 %.
const QList<QColor> kBars{QColor(191, 191, 191), QColor(191, 191, 0), QColor(0, 191, 191), QColor(0, 191, 0),
                          QColor(191, 0, 191),   QColor(191, 0, 0),   QColor(0, 0, 191)};

bool near(QColor actual, QColor expected)
{
    const int tolerance = 48;
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Empty when every bar shows its colour near the top of the picture (upside down, the top rows hold
// the bottom strip of the pattern instead).
QString barMismatch(const QImage& image)
{
    if (image.isNull())
        return QStringLiteral("no image");
    const int y = image.height() * 15 / 100;
    for (int bar = 0; bar < kBars.size(); ++bar) {
        const int x = (2 * bar + 1) * image.width() / (2 * kBars.size());
        const QColor actual = image.pixelColor(x, y);
        if (actual.alpha() != 255) // a picture left see-through lets whatever lies below show
            return QStringLiteral("bar %1 at (%2, %3) is not opaque").arg(bar).arg(x).arg(y);
        if (!near(actual, kBars[bar]))
            return QStringLiteral("bar %1 at (%2, %3) is %4, expected %5")
                .arg(bar)
                .arg(x)
                .arg(y)
                .arg(actual.name(), kBars[bar].name());
    }
    return {};
}

// A window of the test size with a video item filling it.
PlayerVideoItem* videoFilling(QQuickWindow& window)
{
    window.resize(kWidth, kHeight);
    auto* video = new PlayerVideoItem(window.contentItem());
    video->setSize(QSizeF(kWidth, kHeight));
    return video;
}

} // namespace

void PlayerVideoItemTest::initTestCase()
{
    QmlWarnings::failTests();
    const bool softwareAsked = qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
    QQuickWindow window;
    QCOMPARE(window.rendererInterface()->graphicsApi(),
             softwareAsked ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
    QVERIFY(m_folder.isValid());
    m_clip = m_folder.filePath("bars.mp4");
    const int made = QProcess::execute(
        "ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("smptebars=size=%1x%2:rate=25:duration=6").arg(kWidth).arg(kHeight), "-c:v",
                   "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", m_clip});
    QCOMPARE(made, 0);
}

void PlayerVideoItemTest::showsTheTestPattern()
{
    MpvPlayer player(MpvPlayerOptions{QStringLiteral("libmpv"), QStringLiteral("null")});
    QQuickWindow window;
    PlayerVideoItem* video = videoFilling(window);
    video->setPlayer(&player);

    // Opened before the view's render context exists: the engine loads it once it does.
    awaitTask(player.open(m_clip, {}));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(player.state().playing, 20000);

    QString mismatch;
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT((mismatch = barMismatch(shown = window.grabWindow())).isEmpty(),
                              qPrintable(mismatch), 10000);
    if (!qEnvironmentVariableIsEmpty("CORVANE_KEEP_GRAB"))
        shown.save(qEnvironmentVariable("CORVANE_KEEP_GRAB"));
    QTRY_VERIFY(video->renderedFrames() > 0);

    // A disposed player's core is let go by the view (its render context first): the view turns black.
    awaitTask(player.dispose());
    QTRY_COMPARE_WITH_TIMEOUT(window.grabWindow().pixelColor(kWidth / 2, kHeight / 2), QColor(Qt::black),
                              10000);
}

void PlayerVideoItemTest::lettersBoxesInOpaqueBlack()
{
    // The 16:9 picture in a 4:3 item: bands of 60 pixels above and below, which must be black on
    // screen, not left see-through for whatever lies behind the window.
    MpvPlayer player(MpvPlayerOptions{QStringLiteral("libmpv"), QStringLiteral("null")});
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(kWidth, kWidth * 3 / 4);
    auto* video = new PlayerVideoItem(window.contentItem());
    video->setSize(QSizeF(kWidth, kWidth * 3 / 4));
    video->setPlayer(&player);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    awaitTask(player.open(m_clip, {}));
    QTRY_VERIFY_WITH_TIMEOUT(video->renderedFrames() > 0, 20000);

    const QList<QPoint> bands{{kWidth / 2, 20}, {20, 20}, {kWidth / 2, kWidth * 3 / 4 - 20}};
    auto bandFault = [&bands](const QImage& shown) {
        for (const QPoint& point : bands) {
            const QColor colour = shown.pixelColor(point);
            if (colour != QColor(Qt::black))
                return QStringLiteral("(%1, %2) is %3")
                    .arg(point.x())
                    .arg(point.y())
                    .arg(colour.name(QColor::HexArgb));
        }
        return QString();
    };
    QString fault;
    QImage shown;
    QTRY_VERIFY2_WITH_TIMEOUT(
        barMismatch((shown = window.grabWindow()).copy(0, 60, kWidth, kHeight)).isEmpty() &&
            (fault = bandFault(shown)).isEmpty(),
        qPrintable(fault.isEmpty() ? barMismatch(shown.copy(0, 60, kWidth, kHeight)) : fault), 10000);
    awaitTask(player.dispose());
}

void PlayerVideoItemTest::tearsDownSafelyWhilePlaying_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("the item goes first") << "item";
    QTest::newRow("the window goes first") << "window";
    QTest::newRow("the player goes first") << "player";
}

void PlayerVideoItemTest::tearsDownSafelyWhilePlaying()
{
    QFETCH(QString, first);
    MpvPlayer player(MpvPlayerOptions{QStringLiteral("libmpv"), QStringLiteral("null")});
    auto window = std::make_unique<QQuickWindow>();
    window->resize(kWidth, kHeight);
    auto* video = new PlayerVideoItem(window->contentItem());
    video->setSize(QSizeF(kWidth, kHeight));
    video->setPlayer(&player);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    awaitTask(player.open(m_clip, {}));
    QTRY_VERIFY_WITH_TIMEOUT(video->renderedFrames() > 0, 20000);

    if (first == QLatin1String("item"))
        delete video;
    else if (first == QLatin1String("window"))
        window.reset();
    else
        awaitTask(player.dispose());
    // Frames and render-context word already on their way arrive at an item that may be gone.
    QTest::qWait(300);
    window.reset();
    awaitTask(player.dispose());
    QTest::qWait(100);
}

void PlayerVideoItemTest::holdsTheWakeLockWhileShown()
{
    FakePlatform platform;
    QQuickWindow window;
    window.resize(200, 100);
    auto* video = new PlayerVideoItem(window.contentItem());
    QVERIFY(!Platform::wakeLock().isEnabled());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(Platform::wakeLock().isEnabled());

    auto* second = new PlayerVideoItem(window.contentItem()); // a preview beside the player
    video->setVisible(false);
    QVERIFY(Platform::wakeLock().isEnabled());
    delete second;
    QVERIFY(!Platform::wakeLock().isEnabled());

    video->setVisible(true);
    QVERIFY(Platform::wakeLock().isEnabled());
    window.hide();
    QVERIFY(!Platform::wakeLock().isEnabled());
}

void PlayerVideoItemTest::backgroundIsAHiddenOrMinimisedWindow_data()
{
    QTest::addColumn<int>("visibility");
    QTest::addColumn<bool>("background");
    QTest::newRow("hidden") << int(QWindow::Hidden) << true;
    QTest::newRow("minimised") << int(QWindow::Minimized) << true;
    QTest::newRow("windowed, focused or not") << int(QWindow::Windowed) << false;
    QTest::newRow("maximised") << int(QWindow::Maximized) << false;
    QTest::newRow("full screen") << int(QWindow::FullScreen) << false;
}

void PlayerVideoItemTest::backgroundIsAHiddenOrMinimisedWindow()
{
    QFETCH(int, visibility);
    QFETCH(bool, background);
    QCOMPARE(PlayerVideoItem::isBackground(QWindow::Visibility(visibility)), background);
}

void PlayerVideoItemTest::pausesWhenTheWindowIsHiddenAndDoesNotResume()
{
    FakePlatform platform;
    MpvPlayer player(MpvPlayerOptions{QStringLiteral("libmpv"), QStringLiteral("null")});
    QQuickWindow window;
    PlayerVideoItem* video = videoFilling(window);
    video->setPlayer(&player);
    video->setProperty("pausesInBackground", true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    awaitTask(player.open(m_clip, {}));
    QTRY_VERIFY_WITH_TIMEOUT(player.state().playing, 20000);

    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(player.state().paused, 5000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    QVERIFY(player.state().paused); // the user resumes, not the window
    awaitTask(player.dispose());
}

void PlayerVideoItemTest::clipEndsWithoutAnError()
{
    // A video that plays to its end in a view has ended, not failed: a player would reconnect on an error.
    MpvPlayer player(MpvPlayerOptions{QStringLiteral("libmpv"), QStringLiteral("null")});
    QQuickWindow window;
    PlayerVideoItem* video = videoFilling(window);
    video->setPlayer(&player);
    QStringList errors;
    connect(&player, &MediaPlayer::errorOccurred, this,
            [&](const QString& message) { errors.append(message); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    awaitTask(player.open(m_clip, {}));
    QTRY_VERIFY_WITH_TIMEOUT(player.state().playing, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!player.state().mediaOpen, 20000);
    QTest::qWait(500);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char(','))));
    awaitTask(player.dispose());
}

void PlayerVideoItemTest::isDeclaredInQml()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Corvane.Core
        import Corvane.Player
        PlayerVideo {
            fit: VideoFit.Cover
            aspectRatio: 4 / 3
            subtitleStyle.fontSize: 40
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* video = qobject_cast<PlayerVideoItem*>(object.get());
    QVERIFY(video);
    QCOMPARE(video->fit(), VideoFit::Cover);
    QCOMPARE(video->aspectRatio(), 4.0 / 3.0);
    QCOMPARE(video->subtitleStyle().fontSize, 40.0);
}

int main(int argc, char* argv[])
{
    // Before any window exists, as the host does.
    applyGraphicsApiChoice();
    QGuiApplication application(argc, argv);
    PlayerVideoItemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_video_item.moc"
