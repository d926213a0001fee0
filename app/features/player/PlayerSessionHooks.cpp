/*
 * Wires a session's hooks to the shared player controls. The lambdas keep a bare pointer, so the
 * controls must outlive the use of the hooks. The caller still has to set streams, preferences and
 * access.
 */
#include "PlayerSessionHooks.h"

#include "PlayerControls.h"
#include "core/player/PlayerEngineSettings.h"

PlayerSessionHooks PlayerSessionHooks::overControls(PlayerControls& controls, std::shared_ptr<Clock> clock)
{
    PlayerControls* owner = &controls;
    PlayerSessionHooks hooks;
    hooks.clock = std::move(clock);
    hooks.ensurePlayback = [owner] { return owner->ensurePlayback(); };
    hooks.onOpening = [owner] { owner->beginOpen(); };
    hooks.onFailed = [owner](bool reconnect) { reconnect ? owner->failOpen() : owner->showError(); };
    hooks.volume = [owner] { return owner->volume(); };
    hooks.rate = [owner] { return owner->playbackRate(); };
    hooks.afterOpen = [owner](RememberedPlayerTracks tracks,
                              std::function<bool()> stillWanted) -> QCoro::Task<void> {
        co_await owner->applyPlaybackPreferences();
        // The wait above may outlast this open; its tracks must not reach a newer one.
        if (stillWanted())
            restoreRememberedPlayerTracks(stillWanted, owner->player(), tracks);
    };
    return hooks;
}
