#pragma once

#include "PlayerExperienceSettingsService.h"

#include <qcoro/qcorotask.h>

#include <functional>

class MediaPlayer;

// Re-selects the remembered tracks once the engine lists them: up to 20 passes 150 ms apart, stopping as
// soon as `stillWanted` turns false. Ids the stream never offers are left alone.
QCoro::Task<void> restoreRememberedPlayerTracks(std::function<bool()> stillWanted, MediaPlayer* player,
                                                RememberedPlayerTracks remembered);

// Passes the subtitle delay to the engine ("sub-delay" in seconds, three decimals); failures are ignored.
QCoro::Task<void> applyPlayerSubtitleDelay(MediaPlayer* player, int delayMilliseconds);

// The "sub-delay" text for a delay: -1500 ms gives "-1.500".
QString subtitleDelayText(int delayMilliseconds);
