#pragma once

#include "MediaTracks.h"
#include "PlayerAspectMode.h"
#include "SubtitleAppearance.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The remembered tracks are kept per track type; its name is part of the preference key.
using RememberedTrackType = TrackType;

struct PlayerExperiencePreferences {
    double playbackRate = Settings::playerPlaybackRate.defaultValue;
    PlayerAspectMode aspectMode = PlayerAspectMode::fit;
    SubtitleAppearanceSettings subtitles;

    bool operator==(const PlayerExperiencePreferences&) const = default;
};

// The engine track ids last chosen for one channel, movie or series.
struct RememberedPlayerTracks {
    std::optional<QString> audio;
    std::optional<QString> subtitle;
    std::optional<QString> video;

    bool isEmpty() const { return !audio && !subtitle && !video; }
    const std::optional<QString>& forType(TrackType type) const;
    bool operator==(const RememberedPlayerTracks&) const = default;
};

// The viewing preferences that carry over to the next playback: rate, aspect mode, subtitle look and
// delay, and the tracks last chosen per media key ("channel:12", "movie:77", "series:5"). Holds nothing:
// each call reads or writes the preferences store.
class PlayerExperienceSettingsService {
public:
    QCoro::Task<PlayerExperiencePreferences> loadPreferences() const;
    QCoro::Task<void> savePlaybackRate(double rate) const;
    QCoro::Task<void> saveAspectMode(PlayerAspectMode mode) const;
    // The four values are written together; completes when all four are stored.
    QCoro::Task<void> saveSubtitleSettings(SubtitleAppearanceSettings settings) const;
    QCoro::Task<RememberedPlayerTracks> loadRememberedTracks(QString mediaKey) const;
    QCoro::Task<void> saveTrackId(QString mediaKey, QString trackId, RememberedTrackType type) const;

    // The preference key of one remembered track.
    static QString trackKey(const QString& mediaKey, RememberedTrackType type);

private:
    static QString _safeMediaKey(const QString& mediaKey);
};
