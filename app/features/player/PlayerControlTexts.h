#pragma once

#include "core/player/MediaTracks.h"

#include <QString>

#include <chrono>

// The small texts and choices of the player controls, as pure functions.

// Clock text of the progress bar: 00:59, 59:59, 1:00:00, 3:01:05; a negative time reads as zero.
QString formatPlayerProgressTime(std::chrono::milliseconds time);
// Duration text of the information sheet: m:ss padded below an hour (00:00, 59:59), else h:mm:ss.
QString formatPlayerInfoDuration(std::chrono::milliseconds time);
// Subtitle delay text: +1.5 s, 0.0 s, -2.0 s.
QString formatSubtitleDelay(int delayMilliseconds);

enum class PlayerDoubleTapZone { backward, center, forward };
// Below 35 % of the width backward, above 65 % forward, else (and for no width) the centre.
PlayerDoubleTapZone playerDoubleTapZoneForPosition(double x, double width);

enum class PlayerVolumeIcon { off, low, high };
// Off at 0 or less, low below 50, high from 50.
PlayerVolumeIcon playerVolumeIcon(double volume);
// The text key of the mute button's tooltip: "unmute" while silent, else "mute".
QString playerVolumeTooltipKey(double volume);

// How a player's Quality sheet names a video track.
enum class VideoTrackRowLabel {
    titleElseId,         // the movie player: a present title, even empty
    nonEmptyTitleElseId, // the live player
    titleElseQuality,    // the series player: else the track's size, else "auto" ("auto" and "no" too)
};

// How a track sheet names a row: audio and subtitle tracks by title, else language, else id (a present
// but empty title stays empty); video tracks as the player's rule says.
QString playerTrackRowLabel(const MediaTrack& track, TrackType type,
                            VideoTrackRowLabel videoRule = VideoTrackRowLabel::titleElseId);
// The number a player's information sheet gives for a track list: every entry the engine lists, the
// leading "auto" and "no" included.
int playerTrackCount(const QList<MediaTrack>& tracks);
