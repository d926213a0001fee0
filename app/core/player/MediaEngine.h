#pragma once

#include "MediaPlayer.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MediaPlayerOptions {
    // The engine's video output: "libmpv" draws into a view through the render API, "null" decodes
    // without showing. None: what the platform's video output service asks for.
    std::optional<QString> videoOutput;
    // The engine's audio output; empty: the engine's own choice.
    QString audioOutput;
};

// What the engine library hands over once its engine runs.
class MediaEngineBackend {
public:
    virtual ~MediaEngineBackend() = default;
    // Throws MediaEngineError when the engine cannot start a player.
    virtual std::unique_ptr<MediaPlayer> createPlayer(const MediaPlayerOptions& options) = 0;
};

// The engine library's exported entry: starts the engine once per process on the UI thread and returns
// it, or null with the reason in `error`.
inline constexpr auto kMediaEngineEntrySymbol = "corvane_media_engine";
using MediaEngineEntry = MediaEngineBackend* (*)(QString* error);

// The process's media engine. It lives in its own library (libcorvane_media), which pulls in most of the
// process's shared libraries, so the app loads it once the first screen is up: the native libraries on a
// worker thread, then the engine library and its start on the UI thread. Players and the video item's
// module wait for it. Quitting while the libraries load waits for that load, so no worker is inside the
// loader while the process ends.
class MediaEngine : public QObject {
    Q_OBJECT

public:
    static MediaEngine& instance();

    // libmpv refuses to run under a locale whose decimal separator is not ".". Setting the locale races
    // with every thread that reads it, so the app does it on the UI thread early in start-up, before its
    // worker threads run.
    static void useEngineNumericLocale();

    // The engine library; by default the one beside this library. Only before the first start.
    void setLibraryPath(const QString& path);

    // Loads and starts the engine once per process; every call waits for that one start. Throws
    // MediaEngineError with the reason when the engine cannot start.
    QCoro::Task<void> start();
    bool isLoading() const { return m_phase == Phase::loading; }
    bool isReady() const { return m_backend != nullptr; }

    // A new player once the engine runs. Throws MediaEngineError when the engine or the player cannot
    // start.
    QCoro::Task<std::unique_ptr<MediaPlayer>> createPlayer(MediaPlayerOptions options = {});
    // A new player of the engine that already runs, for the pages that are only shown once it does (the
    // navigator holds them back until then). Throws MediaEngineError when the engine does not run yet or
    // the player cannot start.
    std::unique_ptr<MediaPlayer> createStartedPlayer(const MediaPlayerOptions& options = {});

signals:
    void settled();

private:
    MediaEngine();
    void finishLoad();
    void waitForLoad();

    enum class Phase { idle, loading, settled };

    Phase m_phase = Phase::idle;
    QString m_libraryPath;
    QFuture<void> m_nativeLoad;
    MediaEngineBackend* m_backend = nullptr; // lives as long as the process
    QString m_failure;
};
