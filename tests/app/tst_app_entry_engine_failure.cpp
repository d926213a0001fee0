#include "QmlWarningGuard.h"
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "core/platform/AppHostContext.h"
#include "core/player/MediaEngine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

extern "C" void corvane_app_main(AppHostContext* context);

// The media engine starts after the first screen, but one that cannot start still ends start-up with its
// reason, and no player ever reaches it.
class AppEntryEngineFailureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void engineThatCannotLoadStopsStartupWithItsReason();
};

void AppEntryEngineFailureTest::engineThatCannotLoadStopsStartupWithItsReason()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MediaEngine::instance().setLibraryPath(folder.filePath(QStringLiteral("libcorvane_media.so")));
    FakePlatform platform;
    platform.screens->screens = {ScreenDisplay{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}};
    platform.screens->primary = platform.screens->screens.first();
    QQuickWindow window;
    QQmlEngine engine;
    QStringList failures;
    AppHostContext context{&platform.registry, &window, &engine,
                           [&failures](const QString& reason) { failures.append(reason); }};

    // Drawn, as the host's window is: the engine starts once the first screen after the splash is up.
    window.resize(1280, 800);
    window.show();
    corvane_app_main(&context);

    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 15000);
    QVERIFY2(failures.first().contains(QStringLiteral("media engine could not be loaded")),
             qPrintable(failures.first()));
    QVERIFY2(failures.first().contains(QStringLiteral("libcorvane_media.so")), qPrintable(failures.first()));
    QVERIFY(!MediaEngine::instance().isReady());
    QVERIFY_THROWS_EXCEPTION(MediaEngineError, awaitTask(MediaEngine::instance().createPlayer()));
    // A second report would need a second load, and none is running.
    QVERIFY(!MediaEngine::instance().isLoading());
    QCOMPARE(failures.size(), 1);

    qDeleteAll(window.contentItem()->childItems());
}

QTEST_MAIN(AppEntryEngineFailureTest)
#include "tst_app_entry_engine_failure.moc"
