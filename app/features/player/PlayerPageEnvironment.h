#pragma once

#include "PlayerControls.h"
#include "core/player/MediaEngine.h"
#include "core/services/AppServices.h"

// The controls' environment of a player page in the app: a player of the running media engine, real time
// and the process-wide playback access state.
inline PlayerControlsEnvironment appPlayerEnvironment()
{
    return PlayerControlsEnvironment{.player = MediaEngine::instance().createStartedPlayer(),
                                     .clock = Clock::system(),
                                     .access = AppServices::current().access};
}
