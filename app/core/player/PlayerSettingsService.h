#pragma once

#include "MediaPlayer.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The player settings every player and preview shares: volume, last audible volume, user agent and the
// stream headers made from it, the preferred live stream type and the chosen player type. Holds nothing:
// each call reads or writes the preferences store, so what one instance writes the next read sees.
class PlayerSettingsService {
public:
    // In the order the settings screen offers them. Playback always goes through the one engine.
    static const QStringList& playerTypes();

    QCoro::Task<double> getVolume() const;
    QCoro::Task<double> getLastAudibleVolume() const;
    // Stores the volume clamped to 0..100 and, when above 0, also as the last audible volume.
    QCoro::Task<void> saveVolume(double volume) const;

    QCoro::Task<QString> getUserAgent() const;
    // {"User-Agent": agent}, or nothing when the agent is "Default" or blank.
    QCoro::Task<MediaHttpHeaders> getPlayerHttpHeaders() const;

    // With `allowedFormats`, a stored type the account may not use reads as "ts".
    QCoro::Task<QString> getLiveStreamType(std::optional<QStringList> allowedFormats = std::nullopt) const;
    QCoro::Task<void> saveLiveStreamType(QString type) const;

    QCoro::Task<QString> getSelectedPlayerType() const;
    QCoro::Task<void> saveSelectedPlayerType(QString type) const;
};
