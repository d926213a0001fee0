// Time from `playMovie` to the first frame shown by the video item, for the fake provider's .mp4 and HLS
// clips on loopback: real libmpv drawing into a PlayerVideo under a real X server, null audio. Prints the
// median of the runs per clip.
//
//   xvfb-run -a build/bin/bench_play_movie [runs]
#include "AccountsTestSupport.h"
#include "AwaitTask.h"
#include "CatalogueTestSupport.h"
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "MoviePlayerController.h"
#include "core/database/CatalogueDatabases.h"
#include "core/player/MediaEngine.h"
#include "core/session/LocalStorageService.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace AccountsTestSupport;

namespace {

// Milliseconds from playMovie to the first shown frame; -1 when none came within 20 s.
qint64 timeToFirstFrame(QQuickWindow& window, QQmlEngine& engine, const QString& host,
                        const QString& extension)
{
    auto controller = std::make_unique<MoviePlayerController>(
        PlayerControlsEnvironment{.player = MediaEngine::instance().createStartedPlayer(
                                      MediaPlayerOptions{std::nullopt, QStringLiteral("null")}),
                                  .clock = Clock::system(),
                                  .access = nullptr,
                                  .ensurePlayback = [] { return true; }});
    QQmlComponent component(&engine);
    // The component is compiled from this text, with no file behind it, so the import has to be
    // found through the engine's own import paths.
    component.setData("import Corvane.Player\nPlayerVideo { width: 640; height: 360 }", QUrl());
    std::unique_ptr<QQuickItem> video(qobject_cast<QQuickItem*>(component.create()));
    // Empty when the text did not compile or its root is no QQuickItem. The run then ends before a
    // movie is started.
    if (!video) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    // The item is drawn only as part of the window's scene, and without drawing no frame would
    // ever be shown.
    video->setParentItem(window.contentItem());
    video->setProperty("player", QVariant::fromValue(controller->controls()->player()));
    QTest::qWait(50); // the item's render context exists before the clock starts

    auto request = std::make_shared<MoviePlayerRequest>();
    request->movie.streamId = QStringLiteral("201");
    request->movie.name = QStringLiteral("Clip");
    request->host = host;
    request->containerExtension = extension;
    MediaPlayer* player = controller->controls()->player();
    QElapsedTimer clock;
    // Started before the controller, so loading the settings and opening the stream are both part
    // of the time.
    clock.start();
    controller->start(request); // loads the stored settings (in memory here), then playMovie
    // Polls instead of waiting for a signal. QTest::qWait keeps the event loop running, which the
    // player and the window need to get a frame out, and the 1 ms step limits how finely the time
    // is read.
    while (!player->state().frameShown && clock.elapsed() < 20000)
        QTest::qWait(1);
    // Reads the state again, since the loop also ends at its time limit. Without a frame the
    // result is -1 and not 20,000.
    const qint64 elapsed = player->state().frameShown ? clock.elapsed() : -1;
    // The item goes first because it holds a pointer to the player that the controller provides.
    video.reset();
    controller.reset();
    // Gives the event loop time for work left over from the teardown, so that it does not fall
    // into the next run's measurement.
    QTest::qWait(100);
    return elapsed;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    // Under another platform plugin the figures would not describe drawing on an X server, so the
    // program stops with its own exit code, 2.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "bench_play_movie needs an X display: run it under xvfb-run -a\n");
        return 2;
    }
    awaitTask(MediaEngine::instance().start());
    // Ten runs without an argument. Text that is not a number converts to 0 and is raised to 1, as
    // are negative numbers, so the lists below are never empty.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;

    fakeprovider::FakeProviderOptions options;
    options.accounts = {fakeprovider::FakeAccount::active("alice", "s3cret")};
    fakeprovider::FakeProvider provider(options);
    if (!provider.start() || !provider.prepareMedia()) {
        std::fprintf(stderr, "fake provider: %s\n", qPrintable(provider.error()));
        return 3;
    }
    FakePlatform platform;
    // The stored login has the same name and password as the account the provider accepts, so the
    // player's stream requests match it.
    awaitTask(LocalStorageService().saveLoginResult(success(providerItem("star", "alice", "s3cret"))));
    CatalogueFile catalogue;
    // The row has the id and name that timeToFirstFrame puts into its request.
    awaitTask(catalogue.open()->insertMovies(listOf(movieModel("201", "Clip"))));
    platform.services->catalogue = std::make_shared<CatalogueDatabases>(catalogue.path());

    QQuickWindow window;
    window.resize(640, 360);
    window.show();
    QQmlEngine engine;
    // A window that is not exposed is not rendered, so no frame would ever be reported as shown.
    if (!QTest::qWaitForWindowExposed(&window))
        return 4;

    for (const QString extension : {QStringLiteral("mp4"), QStringLiteral("m3u8")}) {
        QList<qint64> times;
        for (int run = 0; run < runs; ++run)
            times.append(timeToFirstFrame(window, engine, provider.playerHost(), extension));
        QList<qint64> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // With an even count, the mean of the two middle values: ten runs take elements 4 and 5,
        // rounded down to whole milliseconds.
        const qint64 median = sorted.size() % 2
                                  ? sorted[sorted.size() / 2]
                                  : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
        // Listed in the order they ran, not sorted, so a slow first run can be seen as such.
        QStringList shown;
        for (const qint64 time : times)
            shown.append(QString::number(time));
        std::printf("playMovie to first frame, .%s: median %lld ms of %d runs [%s]\n", qPrintable(extension),
                    static_cast<long long>(median), runs, qPrintable(shown.join(QStringLiteral(", "))));
    }
    return 0;
}
