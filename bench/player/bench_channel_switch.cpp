// Channel switch time of the live player: from a Next press to the first frame of the next channel on a
// real engine (null outputs), over the fake provider's live streams on 127.0.0.1. Prints the median of
// ten switches with the 500 ms switch debounce included and without it.

#include "AwaitTask.h"
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "LivePlayerController.h"
#include "PlayerSessionSupport.h"
#include "core/player/MediaEngine.h"
#include "core/player/StreamLinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("s3cret");
constexpr qint64 kDebounceMs = 500;

// Runs the event loop until `done` holds; false after `limitMs`.
template<class Done> bool waitUntil(Done done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fakeprovider::FakeProviderOptions options;
    options.accounts = {fakeprovider::FakeAccount::active(kUser, kPassword)};
    fakeprovider::FakeProvider provider(options);
    if (!provider.start() || !provider.prepareMedia()) {
        std::fprintf(stderr, "the fake provider could not start or make its clips\n");
        return 1;
    }
    FakePlatform platform;
    platform.services->streams = std::make_shared<ProviderStreamLinks>(
        platform.services->accounts, provider.playerHost(), kUser, kPassword);
    platform.services->access = nullptr;

    std::unique_ptr<MediaPlayer> engine = awaitTask(MediaEngine::instance().createPlayer(
        MediaPlayerOptions{QStringLiteral("null"), QStringLiteral("null")}));
    MediaPlayer& player = *engine;
    auto request = std::make_shared<LivePlayerRequest>();
    request->channel = channelRow("101");
    request->channels = {channelRow("101"), channelRow("102")};
    request->streamType = QStringLiteral("ts");
    LivePlayerHooks hooks;
    hooks.readFavourite = [](QString) -> QCoro::Task<bool> { co_return false; };
    // The page's controller owns the engine from here and disposes of it when it goes.
    LivePlayerController session(PlayerControlsEnvironment{.player = std::move(engine),
                                                           .clock = Clock::system(),
                                                           .access = nullptr,
                                                           .ensurePlayback = [] { return true; }},
                                 hooks);
    session.start(request);
    if (!waitUntil([&] { return player.state().playing; }, 20000)) {
        std::fprintf(stderr, "the first channel did not play\n");
        return 1;
    }

    std::vector<qint64> switches;
    for (int run = 0; run < 10; ++run) {
        // The new channel's frame: the open of this switch has begun and a frame reached the output.
        bool opened = false;
        const QMetaObject::Connection watch =
            QObject::connect(&player, &MediaPlayer::openStarted, [&opened] { opened = true; });
        QElapsedTimer pressed;
        pressed.start();
        session.playNextChannel();
        const bool shown = waitUntil([&] { return opened && player.state().playing; }, 20000);
        const qint64 elapsed = pressed.elapsed();
        QObject::disconnect(watch);
        if (!shown) {
            std::fprintf(stderr, "switch %d did not reach a frame\n", run + 1);
            return 1;
        }
        switches.push_back(elapsed);
        std::printf("switch %2d to %s: %lld ms\n", run + 1, qPrintable(session.streamId()),
                    static_cast<long long>(elapsed));
    }
    const qint64 total = median(switches);
    std::printf("channel switch, press to first frame, median of 10: %lld ms (debounce included), "
                "%lld ms (without the %lld ms debounce)\n",
                static_cast<long long>(total), static_cast<long long>(total - kDebounceMs),
                static_cast<long long>(kDebounceMs));
    session.close();
    return 0;
}
