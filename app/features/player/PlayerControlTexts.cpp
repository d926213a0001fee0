/*
 * Turns playback values into the texts, icons, tap zones and row names that the player controls
 * show. The functions keep no state and depend on their arguments alone. Both time formats go
 * through clockParts(), so a change there alters the progress bar and the information sheet
 * together.
 */
#include "PlayerControlTexts.h"

#include "VideoTrackLabels.h"

#include <algorithm>

namespace {

QString twoDigits(qint64 value)
{
    // Pads to a minimum width and does not cut: 5 gives 05, while 123 stays 123.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Hours, minutes within the hour and seconds within the minute of a non-negative time.
struct ClockParts {
    qint64 hours;
    qint64 minutes;
    qint64 seconds;
};

// Splits after dropping the milliseconds: 3,665,000 ms is 3665 s, which gives 1 hour, 61 % 60 = 1
// minute and 5 seconds.
ClockParts clockParts(std::chrono::milliseconds time)
{
    const qint64 totalSeconds = std::max<qint64>(0, time.count() / 1000);
    return {totalSeconds / 3600, (totalSeconds / 60) % 60, totalSeconds % 60};
}

} // namespace

QString formatPlayerProgressTime(std::chrono::milliseconds time)
{
    const ClockParts parts = clockParts(time);
    // The hour is left out below one hour and is not padded above it, while the minutes always
    // have two digits.
    if (parts.hours < 1)
        return twoDigits(parts.minutes) + QLatin1Char(':') + twoDigits(parts.seconds);
    return QString::number(parts.hours) + QLatin1Char(':') + twoDigits(parts.minutes) + QLatin1Char(':') +
           twoDigits(parts.seconds);
}

QString formatPlayerInfoDuration(std::chrono::milliseconds time)
{
    // The information sheet reads durations as the progress bar does.
    return formatPlayerProgressTime(time);
}

QString formatSubtitleDelay(int delayMilliseconds)
{
    const QString seconds = QString::number(delayMilliseconds / 1000.0, 'f', 1);
    // Only the plus sign is added by hand; a negative number brings its own minus sign, and zero
    // has neither.
    return (delayMilliseconds > 0 ? QStringLiteral("+") : QString()) + seconds + QStringLiteral(" s");
}

PlayerDoubleTapZone playerDoubleTapZoneForPosition(double x, double width)
{
    // Tested before the division, which needs a positive width.
    if (width <= 0)
        return PlayerDoubleTapZone::center;
    // Clamping lets a tap slightly outside the area count for the nearest edge: x = -4 gives 0,
    // which is backward.
    const double ratio = std::clamp(x / width, 0.0, 1.0);
    if (ratio < 0.35)
        return PlayerDoubleTapZone::backward;
    if (ratio > 0.65)
        return PlayerDoubleTapZone::forward;
    return PlayerDoubleTapZone::center;
}

PlayerVolumeIcon playerVolumeIcon(double volume)
{
    if (volume <= 0)
        return PlayerVolumeIcon::off;
    return volume < 50 ? PlayerVolumeIcon::low : PlayerVolumeIcon::high;
}

QString playerVolumeTooltipKey(double volume)
{
    return volume <= 0 ? QStringLiteral("unmute") : QStringLiteral("mute");
}

QString playerTrackRowLabel(const MediaTrack& track, TrackType type, VideoTrackRowLabel videoRule)
{
    // The video rule has no effect on audio and subtitle tracks.
    if (type != TrackType::video) {
        if (track.title)
            return *track.title;
        return track.language ? *track.language : track.id;
    }
    switch (videoRule) {
    case VideoTrackRowLabel::titleElseId:
        return track.title ? *track.title : track.id;
    case VideoTrackRowLabel::nonEmptyTitleElseId:
        return track.title && !track.title->isEmpty() ? *track.title : track.id;
    // Leaves the switch for the return below, which falls back to the track's quality instead of
    // its id.
    case VideoTrackRowLabel::titleElseQuality:
        break;
    }
    return track.title ? *track.title : videoTrackQuality(track);
}

int playerTrackCount(const QList<MediaTrack>& tracks)
{
    return int(tracks.size());
}
