/*
 * Turns the engine's track list node into lists of plain values. parseMpvTrackList walks the
 * entries and reads their fields through small lookups built on member, which give nothing when a
 * key is missing or its value has another format. Strings are copied, so the result outlives the
 * node.
 */
#include "MpvTrackList.h"

#include <mpv/client.h>

#include <cstring>

namespace {

const mpv_node* member(const mpv_node& map, const char* key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    // A found value is a pointer into the map and lives only as long as the node does.
    return nullptr;
}

std::optional<QString> text(const mpv_node& map, const char* key)
{
    const mpv_node* value = member(map, key);
    if (!value || value->format != MPV_FORMAT_STRING)
        return std::nullopt;
    return QString::fromUtf8(value->u.string);
}

std::optional<qint64> integer(const mpv_node& map, const char* key)
{
    const mpv_node* value = member(map, key);
    if (!value || value->format != MPV_FORMAT_INT64)
        return std::nullopt;
    return value->u.int64;
}

// Whole numbers are accepted too, so a frame rate given as the integer 25 reads as 25.0.
std::optional<double> real(const mpv_node& map, const char* key)
{
    const mpv_node* value = member(map, key);
    if (value && value->format == MPV_FORMAT_DOUBLE)
        return value->u.double_;
    if (value && value->format == MPV_FORMAT_INT64)
        return static_cast<double>(value->u.int64);
    return std::nullopt;
}

// A size of zero or below counts as unknown.
std::optional<int> positive(std::optional<qint64> value)
{
    if (!value || *value <= 0)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

MpvTrackLists parseMpvTrackList(const mpv_node& trackList)
{
    MpvTrackLists lists;
    // Anything but an array gives three empty lists.
    if (trackList.format != MPV_FORMAT_NODE_ARRAY || !trackList.u.list)
        return lists;
    for (int i = 0; i < trackList.u.list->num; ++i) {
        const mpv_node& entry = trackList.u.list->values[i];
        const std::optional<qint64> id = integer(entry, "id");
        const std::optional<QString> type = text(entry, "type");
        // Without an id the track could not be selected, and without a type it fits no list.
        if (!id || !type)
            continue;
        MediaTrack track;
        track.id = QString::number(*id);
        track.title = text(entry, "title");
        track.language = text(entry, "lang");
        const mpv_node* selected = member(entry, "selected");
        track.selected = selected && selected->format == MPV_FORMAT_FLAG && selected->u.flag != 0;
        if (*type == QLatin1String("video")) {
            track.width = positive(integer(entry, "demux-w"));
            track.height = positive(integer(entry, "demux-h"));
            const std::optional<double> fps = real(entry, "demux-fps");
            if (fps && *fps > 0)
                track.frameRate = fps;
            lists.video.append(track);
        } else if (*type == QLatin1String("audio")) {
            lists.audio.append(track);
        } else if (*type == QLatin1String("sub")) {
            // The engine's name for subtitles is "sub"; an entry of a further type lands in no
            // list.
            lists.subtitle.append(track);
        }
    }
    return lists;
}
