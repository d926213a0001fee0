#pragma once

#include "MediaPlayer.h"
#include "PlayerUrlBuilder.h"
#include "core/async/Clock.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The candidate that is playing after a successful open.
struct LiveStreamOpenResult {
    LiveStreamCandidate candidate;
};

struct LiveStreamOpenOptions {
    // Full screen 10 s; the previews pass 6 s.
    std::chrono::milliseconds startupTimeout{std::chrono::seconds(10)};
    // True while the account's playback is blocked; read at every check. None: the process-wide
    // playback access state (AccountAccess) decides.
    std::function<bool()> playbackBlocked;
    // The waits, ticks and time-out; none: the system clock.
    std::shared_ptr<Clock> clock;
};

// Opens a live stream and tells whether it really started to play (frames shown) within the start-up
// time-out. Live streams often accept the connection and never deliver a picture, so an open alone does
// not count. Gives up at once when the caller no longer wants the stream or playback is blocked.
class LiveStreamPlayback {
public:
    using StillWanted = std::function<bool()>;

    // Tries the first candidate only. Null when it does not play, when the list is empty, or when the
    // stream is no longer wanted; the player is then left stopped (or untouched when nothing was tried).
    // Fails only when stopping the player after a failure fails too.
    static QCoro::Task<std::optional<LiveStreamOpenResult>>
    openFirstPlayable(QList<LiveStreamCandidate> candidates, MediaHttpHeaders headers,
                      StillWanted stillWanted, MediaPlayer* player, LiveStreamOpenOptions options = {});

private:
    static QCoro::Task<bool> _openCandidate(LiveStreamCandidate candidate, MediaHttpHeaders headers,
                                            StillWanted stillWanted, QPointer<MediaPlayer> player,
                                            LiveStreamOpenOptions options);
};
