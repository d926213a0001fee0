#include "MediaEngine.h"

#include "core/async/BackgroundWorker.h"
#include "core/async/RequestGuard.h"
#include "core/logging/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <qcoro/qcorosignal.h>

#include <clocale>
#include <dlfcn.h>

namespace {

// The engine library is installed beside the core library.
QString libraryBesideCore()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryBesideCore), &info) == 0 || !info.dli_fname)
        return QStringLiteral("libcorvane_media.so");
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("libcorvane_media.so"));
}

// The engine's native library and the many it needs: the bulk of the loading, done off the UI thread.
// Failing here is not final: the engine library names its own dependencies.
void preloadNativeLibrary()
{
    QLibrary native(QStringLiteral(CORVANE_ENGINE_NATIVE_LIBRARY));
    native.load();
}

} // namespace

MediaEngine::MediaEngine()
    : QObject(QCoreApplication::instance())
    , m_libraryPath(libraryBesideCore())
{
}

MediaEngine& MediaEngine::instance()
{
    static auto* engine = new MediaEngine;
    return *engine;
}

void MediaEngine::useEngineNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

void MediaEngine::setLibraryPath(const QString& path)
{
    if (m_phase == Phase::idle)
        m_libraryPath = path;
}

QCoro::Task<void> MediaEngine::start()
{
    const RequestGuard guard(this);
    if (m_phase == Phase::idle) {
        m_phase = Phase::starting;
        co_await runInBackground(&preloadNativeLibrary);
        if (!guard)
            co_return;
        // The engine library itself registers its view types: that runs on the UI thread. It stays loaded
        // for the process's life, as its engine core never ends.
        QLibrary library(m_libraryPath);
        auto entry = reinterpret_cast<MediaEngineEntry>(library.resolve(kMediaEngineEntrySymbol));
        if (entry) {
            QString failure;
            MediaEngineBackend* backend =
                co_await runInBackground([entry, &failure] { return entry(&failure); });
            if (!guard)
                co_return;
            m_backend = backend;
            m_failure = failure;
        } else {
            m_failure = QStringLiteral("the media engine could not be loaded: %1").arg(library.errorString());
        }
        m_phase = Phase::settled;
        if (!m_backend)
            qCWarning(lcPlayer).noquote() << "The media engine did not start:" << m_failure;
        emit settled();
    } else if (m_phase == Phase::starting) {
        co_await qCoro(this, &MediaEngine::settled);
        if (!guard)
            co_return;
    }
    if (!m_backend)
        throw MediaEngineError(m_failure.toStdString());
}

QCoro::Task<std::unique_ptr<MediaPlayer>> MediaEngine::createPlayer(MediaPlayerOptions options)
{
    co_await start();
    co_return m_backend->createPlayer(options);
}
