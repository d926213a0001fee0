/*
 * Builds the track lists that players publish and looks up entries in them, with "auto" and "no"
 * always at the front.
 */
#include "MediaTracks.h"

QString trackTypeName(TrackType type)
{
    switch (type) {
    case TrackType::audio:
        return QStringLiteral("audio");
    case TrackType::subtitle:
        return QStringLiteral("subtitle");
    case TrackType::video:
        return QStringLiteral("video");
    }
    return {};
}

QList<MediaTrack> withTrackChoices(const QList<MediaTrack>& streamTracks)
{
    QList<MediaTrack> tracks{MediaTrack::automatic(), MediaTrack::none()};
    tracks.append(streamTracks);
    return tracks;
}

MediaTrack trackWithId(const QList<MediaTrack>& tracks, const QString& id)
{
    for (const MediaTrack& track : tracks) {
        if (track.id == id)
            return track;
    }
    // An empty or unknown id lands here, so callers always get a usable track.
    return MediaTrack::automatic();
}
