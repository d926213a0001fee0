#pragma once

#include "core/player/MpvPlayer.h"
#include "core/player/PlayerControls.h"
#include "core/services/AppServices.h"

// The controls' environment of a player page in the app: a libmpv player, real time and the process-wide
// playback access state.
inline PlayerControlsEnvironment appPlayerEnvironment()
{
    return PlayerControlsEnvironment{.player = std::make_unique<MpvPlayer>(),
                                     .clock = Clock::system(),
                                     .access = AppServices::current().access};
}
