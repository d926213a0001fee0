/*
 * Checks that players and repeated starts wait for the process-wide MediaEngine to load.
 */
#include "AwaitTask.h"
#include "core/player/MediaEngine.h"

#include <QtTest>

// The engine library as the app loads it at run time: from beside the core library, off the UI thread.
class MediaEngineTest : public QObject {
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and isReady() is no
    // longer false once another test has started the engine.
    void playerAskedForBeforeTheEngineRunsWaitsForIt();
    void everyStartWaitsForTheOneLoad();
};

void MediaEngineTest::playerAskedForBeforeTheEngineRunsWaitsForIt()
{
    QVERIFY(!MediaEngine::instance().isReady());
    QCoro::Task<std::unique_ptr<MediaPlayer>> asked = MediaEngine::instance().createPlayer(
        MediaPlayerOptions{QStringLiteral("null"), QStringLiteral("null")});
    const std::unique_ptr<MediaPlayer> player = awaitTask(std::move(asked));
    QVERIFY(MediaEngine::instance().isReady());
    QVERIFY(player);
    QVERIFY(!player->state().playing);
    awaitTask(player->dispose());
}

void MediaEngineTest::everyStartWaitsForTheOneLoad()
{
    // Both starts are requested before either is awaited; after the first test they meet an engine
    // that already runs.
    auto first = MediaEngine::instance().start();
    auto second = MediaEngine::instance().start();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    QVERIFY(MediaEngine::instance().isReady());
}

QTEST_GUILESS_MAIN(MediaEngineTest)
#include "tst_media_engine.moc"
