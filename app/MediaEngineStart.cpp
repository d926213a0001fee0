#include "MediaEngineStart.h"

#include "core/logging/StartupMarks.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaEngine.h"
#include "core/startup/FirstScreenContent.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>

namespace {

// Without a first screen after the splash: counted from the window's first frame, so that a slow start
// never loads the engine beside the first screen, or from start-up for a window that is never drawn.
constexpr auto kAfterFirstFrame = std::chrono::seconds(3);
constexpr auto kUndrawnWindow = std::chrono::seconds(10);

QCoro::Task<void> startEngine(QPointer<QQuickWindow> window, std::function<void(const QString&)> fail)
{
    try {
        markStartup("media-engine-start");
        co_await MediaEngine::instance().start();
        markStartup("media-engine-ready");
    } catch (const MediaEngineError& error) {
        if (window)
            fail(QString::fromUtf8(error.what()));
    }
}

} // namespace

void startMediaEngineAfterFirstScreen(QQuickWindow& window, std::function<void(const QString&)> fail)
{
    MediaEngine::useEngineNumericLocale();
    // Goes once the engine starts, and with it every connection below.
    auto* waiting = new QTimer(&window);
    waiting->setSingleShot(true);
    const auto begin = [waiting, fail = std::move(fail), window = QPointer<QQuickWindow>(&window)] {
        if (waiting->property("begun").toBool())
            return;
        waiting->setProperty("begun", true);
        waiting->deleteLater();
        startEngine(window, fail);
    };
    QObject::connect(waiting, &QTimer::timeout, waiting, begin);
    const auto afterNextFrame = [waiting, &window, begin](int, const QUrl& url, const QVariantMap&) {
        if (url == Pages::splash())
            return;
        // Sent from the render thread.
        const auto afterFrame = [waiting, &window, begin] {
            QObject::connect(&window, &QQuickWindow::frameSwapped, waiting, begin, Qt::QueuedConnection);
        };
        // The engine's start holds the UI thread a few hundred milliseconds: a home page first shows its
        // rails, whose reads would otherwise wait behind it (the timer still bounds the wait).
        const bool readsContent = url == Pages::savedHome() || url == Pages::home();
        if (readsContent && !FirstScreenContent::instance().isShown())
            QObject::connect(&FirstScreenContent::instance(), &FirstScreenContent::shown, waiting,
                             afterFrame);
        else
            afterFrame();
    };
    Navigator& navigator = Navigator::instance();
    // A page that shows video waits for the engine: its view needs the engine's module, its controller a
    // player.
    navigator.setPageGate(Navigator::PageGate{
        .holds =
            [](const QUrl& page) { return Pages::showsVideo(page) && !MediaEngine::instance().isReady(); },
        .open = [] { return MediaEngine::instance().start(); },
    });
    QObject::connect(&navigator, &Navigator::pushed, waiting, afterNextFrame);
    QObject::connect(&navigator, &Navigator::replaced, waiting, afterNextFrame);
    QObject::connect(&navigator, &Navigator::reset, waiting, afterNextFrame);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, waiting,
        [waiting] {
            if (waiting->remainingTimeAsDuration() > kAfterFirstFrame)
                waiting->start(kAfterFirstFrame);
        },
        Qt::QueuedConnection);
    waiting->start(kUndrawnWindow);
}
