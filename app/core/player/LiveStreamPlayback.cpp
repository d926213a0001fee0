/*
 * Opens a live stream and reports whether it really plays. openFirstPlayable checks the request
 * and hands one candidate to _openCandidate, which owns the OpenWatch and turns exceptions into a
 * stopped player. runOpen does the work in a fixed order: stop, pause, subscribe, open, then wait
 * for the first deciding event. The player is held by QPointer and the conditions are checked
 * again along the way, because either can change while a coroutine is suspended.
 */
#include "LiveStreamPlayback.h"

#include "OneShot.h"
#include "PlayerTicker.h"
#include "core/session/AccountAccess.h"

#include <exception>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A check given in the options replaces the account's own; the two are not combined.
bool isBlocked(const LiveStreamOpenOptions& options)
{
    return options.playbackBlocked ? options.playbackBlocked() : AccountAccess::instance().blocked();
}

QCoro::Task<void> stopPlayer(QPointer<MediaPlayer> player)
{
    if (player)
        co_await player->stop();
}

// What one open listens to while the stream starts; released before the open's result is delivered.
struct OpenWatch {
    OneShot<bool> outcome; // the first event to decide wins
    std::vector<QMetaObject::Connection> subscriptions;
    std::unique_ptr<PlayerTicker> ticker;
    std::unique_ptr<ClockTimer> deadline;

    void release()
    {
        ticker.reset();
        deadline.reset();
        // These connections have no context object, so without this they would last as long as the
        // player. A second release finds nothing left, which lets the destructor follow an
        // explicit call.
        for (const QMetaObject::Connection& subscription : subscriptions)
            QObject::disconnect(subscription);
        subscriptions.clear();
    }
    ~OpenWatch() { release(); }
};

QCoro::Task<bool> runOpen(OpenWatch& watch, LiveStreamCandidate candidate, MediaHttpHeaders headers,
                          LiveStreamPlayback::StillWanted stillWanted, QPointer<MediaPlayer> player,
                          LiveStreamOpenOptions options)
{
    auto abandoned = [stillWanted, options, player] {
        return !player || !stillWanted() || isBlocked(options);
    };

    const std::shared_ptr<Clock> clock = options.clock ? options.clock : Clock::system();
    co_await stopPlayer(player);
    // Nothing is subscribed yet, so what the former stream still signals during this pause cannot
    // decide the outcome.
    co_await clock->sleep(400ms);
    if (abandoned())
        co_return false; // never opened: the player stays stopped

    // The callbacks hold copies, never references to locals: the watch belongs to the caller and
    // outlives this coroutine's frame.
    const OneShot<bool> outcome = watch.outcome;
    watch.subscriptions.push_back(
        QObject::connect(player, &MediaPlayer::playingChanged, [outcome, options](bool playing) {
            // A change to not playing decides nothing, while a start under a block counts as a
            // failure.
            if (playing)
                outcome.complete(!isBlocked(options));
        }));
    watch.subscriptions.push_back(QObject::connect(player, &MediaPlayer::errorOccurred,
                                                   [outcome](const QString&) { outcome.complete(false); }));
    // Withdrawal and blocking are polled, so they can end the wait below before the deadline does.
    watch.ticker = std::make_unique<PlayerTicker>(clock, 100ms, [outcome, abandoned] {
        if (abandoned())
            outcome.complete(false);
    });

    co_await player->open(candidate.url, headers);
    if (abandoned()) {
        co_await stopPlayer(player);
        co_return false;
    }
    if (player->state().playing)
        co_return true;

    // The time counts from the end of open(), not from its start. With a time-out of 10 s and an
    // open that takes 3 s, the deadline falls 13.4 s after the stop, the 400 ms pause included.
    watch.deadline = clock->startTimer(options.startupTimeout, [outcome, player] {
        // A time-out is no error: whether the player plays at that moment decides.
        outcome.complete(player && player->state().playing);
    });
    const bool playing = co_await outcome;
    if (!playing)
        co_await stopPlayer(player);
    co_return playing;
}

} // namespace

QCoro::Task<std::optional<LiveStreamOpenResult>>
LiveStreamPlayback::openFirstPlayable(QList<LiveStreamCandidate> candidates, MediaHttpHeaders headers,
                                      StillWanted stillWanted, MediaPlayer* player,
                                      LiveStreamOpenOptions options)
{
    if (candidates.isEmpty() || !player)
        co_return std::nullopt;
    if (!stillWanted() || isBlocked(options))
        co_return std::nullopt;
    // Only the first candidate is tried; when it fails the result is none and the others stay
    // unused.
    const LiveStreamCandidate candidate = candidates.first();
    // The raw pointer cannot tell whether the player was deleted during the await below; this one
    // turns null.
    const QPointer<MediaPlayer> guarded(player);
    const bool playing = co_await _openCandidate(candidate, std::move(headers), stillWanted, player, options);
    if (!playing || !guarded || !stillWanted() || isBlocked(options))
        co_return std::nullopt;
    // Once playing, a stream that waits for data as long as it may take to start has stopped.
    guarded->superviseLiveStream(options.startupTimeout, options.clock ? options.clock : Clock::system());
    co_return LiveStreamOpenResult{candidate};
}

QCoro::Task<bool> LiveStreamPlayback::_openCandidate(LiveStreamCandidate candidate, MediaHttpHeaders headers,
                                                     StillWanted stillWanted, QPointer<MediaPlayer> player,
                                                     LiveStreamOpenOptions options)
{
    OpenWatch watch;
    bool failed = false;
    bool playing = false;
    try {
        playing =
            co_await runOpen(watch, std::move(candidate), std::move(headers), stillWanted, player, options);
    } catch (...) {
        // A handler cannot contain co_await, so the flag carries the failure out to where the
        // player can be stopped.
        failed = true;
    }
    if (!failed)
        co_return playing;

    // Any failure leaves the player stopped; a failing stop is passed on, after the clean-up.
    std::exception_ptr stopFailure;
    try {
        co_await stopPlayer(player);
    } catch (...) {
        // Held back so that the watch is released before the caller sees the exception.
        stopFailure = std::current_exception();
    }
    watch.release();
    if (stopFailure)
        std::rethrow_exception(stopFailure);
    co_return false;
}
