#include "MediaEngineStart.h"

#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/player/MediaEngine.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

constexpr auto kWithoutFirstScreen = std::chrono::seconds(3);

QCoro::Task<void> startEngine(QPointer<QQuickWindow> window, std::function<void(const QString&)> fail)
{
    try {
        co_await MediaEngine::instance().start();
    } catch (const MediaEngineError& error) {
        if (window)
            fail(QString::fromUtf8(error.what()));
    }
}

} // namespace

void startMediaEngineAfterFirstScreen(QQuickWindow& window, std::function<void(const QString&)> fail)
{
    MediaEngine::useEngineNumericLocale();
    // Deleted once the engine starts, which ends every connection below.
    auto* waiting = new QTimer(&window);
    waiting->setSingleShot(true);
    auto started = std::make_shared<bool>(false);
    const auto begin = [waiting, started, fail = std::move(fail), window = QPointer<QQuickWindow>(&window)] {
        if (std::exchange(*started, true))
            return;
        waiting->deleteLater();
        startEngine(window, fail);
    };
    QObject::connect(waiting, &QTimer::timeout, waiting, begin);
    const auto afterNextFrame = [waiting, &window, begin](int, const QUrl& url, const QVariantMap&) {
        if (url == Pages::splash())
            return;
        // Sent from the render thread.
        QObject::connect(&window, &QQuickWindow::frameSwapped, waiting, begin, Qt::QueuedConnection);
    };
    Navigator& navigator = Navigator::instance();
    QObject::connect(&navigator, &Navigator::pushed, waiting, afterNextFrame);
    QObject::connect(&navigator, &Navigator::replaced, waiting, afterNextFrame);
    QObject::connect(&navigator, &Navigator::reset, waiting, afterNextFrame);
    waiting->start(kWithoutFirstScreen);
}
