#include "MediaEngine.h"

#include "core/async/RequestGuard.h"
#include "core/logging/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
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

// The engine's native library and the many it needs: the bulk of the loading. It runs no Qt code, so it
// may run beside the UI. Failing here is not final: loading the engine library names what is missing.
void loadNativeLibrary()
{
    QLibrary native(QStringLiteral(CORVANE_ENGINE_NATIVE_LIBRARY));
    native.setLoadHints(QLibrary::PreventUnloadHint);
    native.load();
}

} // namespace

MediaEngine::MediaEngine()
    : QObject(QCoreApplication::instance())
    , m_libraryPath(libraryBesideCore())
{
    // A process that ends while a worker still loads libraries would run its exit handlers beside it.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &MediaEngine::waitForLoad);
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

void MediaEngine::waitForLoad()
{
    m_nativeLoad.waitForFinished();
}

QCoro::Task<void> MediaEngine::start()
{
    const RequestGuard guard(this);
    if (m_phase == Phase::idle) {
        m_phase = Phase::loading;
        m_nativeLoad = QtConcurrent::run(&loadNativeLibrary);
        co_await QFuture<void>(m_nativeLoad);
        if (!guard)
            throw MediaEngineError("the application ended before the media engine started");
        finishLoad();
    } else if (m_phase == Phase::loading) {
        co_await qCoro(this, &MediaEngine::settled);
        if (!guard)
            throw MediaEngineError("the application ended before the media engine started");
    }
    if (!m_backend)
        throw MediaEngineError(m_failure.toStdString());
}

void MediaEngine::finishLoad()
{
    // The engine library registers its view module as it loads and starts its engine core: both on the UI
    // thread. It stays loaded for the process's life, as that core never ends.
    QLibrary library(m_libraryPath);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto entry = reinterpret_cast<MediaEngineEntry>(library.resolve(kMediaEngineEntrySymbol));
    if (entry)
        m_backend = entry(&m_failure);
    else
        m_failure = QStringLiteral("the media engine could not be loaded: %1").arg(library.errorString());
    m_phase = Phase::settled;
    if (m_backend)
        qCInfo(lcPlayer) << "The media engine runs";
    else
        qCWarning(lcPlayer).noquote() << "The media engine did not start:" << m_failure;
    emit settled();
}

QCoro::Task<std::unique_ptr<MediaPlayer>> MediaEngine::createPlayer(MediaPlayerOptions options)
{
    co_await start();
    co_return createStartedPlayer(options);
}

std::unique_ptr<MediaPlayer> MediaEngine::createStartedPlayer(const MediaPlayerOptions& options)
{
    if (!m_backend)
        throw MediaEngineError("the media engine does not run yet");
    return m_backend->createPlayer(options);
}
