#pragma once

#include "AwaitTask.h"
#include "FakeProvider.h"
#include "core/player/MediaEngine.h"
#include "core/player/PlayerUrlBuilder.h"

#include <QTemporaryFile>

#include <memory>

// Real libmpv players without video or audio devices, against the fake provider on 127.0.0.1.
namespace MpvTestSupport {

inline const QString kUser = QStringLiteral("alice");
inline const QString kPassword = QStringLiteral("s3cret");

inline std::unique_ptr<fakeprovider::FakeProvider> startProvider()
{
    fakeprovider::FakeProviderOptions options;
    options.accounts = {fakeprovider::FakeAccount::active(kUser, kPassword)};
    auto provider = std::make_unique<fakeprovider::FakeProvider>(options);
    if (!provider->start() || !provider->prepareMedia())
        return nullptr;
    return provider;
}

// Through the engine library loaded at run time, as the app gets its players.
inline std::unique_ptr<MediaPlayer> headlessPlayer()
{
    return awaitTask(MediaEngine::instance().createPlayer(
        MediaPlayerOptions{QStringLiteral("null"), QStringLiteral("null")}));
}

// An audio output that cannot start on any machine: ALSA with a configuration that names no device. Set
// before the first player uses ALSA (the library reads its configuration once per process).
inline QString audioOutputThatCannotStart()
{
    // Kept to the end of the process, then removed with it.
    static const std::unique_ptr<QTemporaryFile> configuration = [] {
        auto file = std::make_unique<QTemporaryFile>();
        if (file->open()) {
            file->write("# no devices\n");
            file->flush();
        }
        qputenv("ALSA_CONFIG_PATH", file->fileName().toLocal8Bit());
        return file;
    }();
    Q_UNUSED(configuration);
    return QStringLiteral("alsa");
}

// A player without video output and with the given audio output.
inline std::unique_ptr<MediaPlayer> headlessPlayerWithAudio(const QString& audioOutput)
{
    return awaitTask(
        MediaEngine::instance().createPlayer(MediaPlayerOptions{QStringLiteral("null"), audioOutput}));
}

inline QString movieUrl(const fakeprovider::FakeProvider& provider, const QString& id,
                        const QString& extension)
{
    return PlayerUrlBuilder::buildMovieUrl(extension, provider.playerHost(), kUser, kPassword, id);
}

} // namespace MpvTestSupport
