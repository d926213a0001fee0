#pragma once

#include "core/player/MediaPlayer.h"

#include <QString>

// The quality and frame-rate badges of the live and series players.

// "1920x1080" when the track knows both sizes, else its title when not empty, else "auto".
QString videoTrackQuality(const MediaTrack& track);
// The track's frame rate in shortest decimal form with at least one decimal ("25.0", "29.97"), else the
// number before "fps" in its title, else "--".
QString videoTrackFps(const MediaTrack& track);

// The video track the labels describe: the chosen track when it is a real one; under the "auto" choice
// the track the engine plays; else the first real track. The "auto" and "no" entries never stand for a
// track. Null when the engine lists no real video track.
const MediaTrack* describedVideoTrack(const MediaPlayerState& state);

// videoTrackQuality of the described track; "auto" when there is none.
QString videoQualityLabel(const MediaPlayerState& state);
// videoTrackFps of the described track; "--" when there is none.
QString videoFpsLabel(const MediaPlayerState& state);
