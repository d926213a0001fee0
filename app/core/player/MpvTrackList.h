#pragma once

#include "MediaTracks.h"

struct mpv_node;

// The stream's tracks from libmpv's "track-list" property, by kind, in the engine's order.
struct MpvTrackLists {
    QList<MediaTrack> audio;
    QList<MediaTrack> subtitle;
    QList<MediaTrack> video;
};

MpvTrackLists parseMpvTrackList(const mpv_node& trackList);
