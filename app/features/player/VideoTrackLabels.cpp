/*
 * Chooses one video track from the player state and derives the quality and frame-rate texts from
 * it, each with its own fallbacks. Both label functions go through describedVideoTrack(), so the
 * two badges speak of the same track. The pointer it returns leads into the state's own list and
 * is valid only while that list lives unchanged.
 */
#include "VideoTrackLabels.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

bool isChoice(const MediaTrack& track)
{
    return track.id == QLatin1String("auto") || track.id == QLatin1String("no");
}

const MediaTrack* firstRealTrack(const QList<MediaTrack>& tracks, bool selectedOnly)
{
    for (const MediaTrack& track : tracks) {
        if (!isChoice(track) && (!selectedOnly || track.selected))
            return &track;
    }
    return nullptr;
}

} // namespace

QString videoTrackQuality(const MediaTrack& track)
{
    if (track.width && track.height)
        return QStringLiteral("%1x%2").arg(*track.width).arg(*track.height);
    if (track.title && !track.title->isEmpty())
        return *track.title;
    return QStringLiteral("auto");
}

QString videoTrackFps(const MediaTrack& track)
{
    if (track.frameRate) {
        // The shortest form that reads back to the same number turns 25 into "25", which then
        // gains ".0", while 29.97 stays as it is. Text with an exponent is left alone, as a suffix
        // there would spoil the number.
        QString text = QString::number(*track.frameRate, 'g', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QLatin1String(".0");
        return text;
    }
    // Compiled once and reused. The inner group does not capture, so a title such as "Main 59.94
    // FPS" gives "59.94" as capture 1.
    static const QRegularExpression pattern(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*fps"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(track.title.value_or(QString()));
    if (match.hasMatch())
        return match.captured(1);
    return QStringLiteral("--");
}

const MediaTrack* describedVideoTrack(const MediaPlayerState& state)
{
    const QList<MediaTrack>& tracks = state.videoTracks;
    // A chosen id that the list does not hold falls through to the first real track at the end.
    if (!isChoice(state.videoTrack)) {
        for (const MediaTrack& track : tracks) {
            if (track.id == state.videoTrack.id)
                return &track;
        }
    }
    if (state.videoTrack.id == QLatin1String("auto")) {
        if (const MediaTrack* playing = firstRealTrack(tracks, true))
            return playing;
    }
    return firstRealTrack(tracks, false);
}

QString videoQualityLabel(const MediaPlayerState& state)
{
    const MediaTrack* track = describedVideoTrack(state);
    return track ? videoTrackQuality(*track) : QStringLiteral("auto");
}

QString videoFpsLabel(const MediaPlayerState& state)
{
    const MediaTrack* track = describedVideoTrack(state);
    return track ? videoTrackFps(*track) : QStringLiteral("--");
}
