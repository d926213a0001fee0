#pragma once

#include "core/async/Clock.h"
#include "core/player/PlayerExperienceSettingsService.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AccountAccess;
class PlayerControls;
class PreferencesStore;
class StreamLinks;

// Where the live and series sessions reach outside themselves; tests replace any of these.
struct PlayerSessionHooks {
    // The page's services: the stream addresses, the preferences store and the playback access state.
    std::shared_ptr<StreamLinks> streams;
    PreferencesStore* preferences = nullptr;
    AccountAccess* access = nullptr;
    std::shared_ptr<Clock> clock; // none: the system clock
    // True when the account may play; else it shows its notice. None: the services' AccountAccess.
    std::function<bool()> ensurePlayback;
    // The shared player controls' view state, when they own it: an open begins (spinner, no error view), an
    // open or the stream fails (error view; `reconnect`: an automatic attempt may follow).
    std::function<void()> onOpening;
    std::function<void(bool reconnect)> onFailed;
    // The volume and rate an open starts at; none: what the engine has.
    std::function<double()> volume;
    std::function<double()> rate;
    // Started after a successful open: the rate, the subtitle delay and the remembered tracks.
    std::function<QCoro::Task<void>(RememberedPlayerTracks tracks, std::function<bool()> stillWanted)>
        afterOpen;

    // The hooks of a session whose page owns `controls` and their `clock`.
    static PlayerSessionHooks overControls(PlayerControls& controls, std::shared_ptr<Clock> clock);
};
