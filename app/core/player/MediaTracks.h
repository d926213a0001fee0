#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three kinds of track a player lists and selects; the names are part of the remembered-track keys.
enum class TrackType { audio, subtitle, video };

QString trackTypeName(TrackType type);

// One entry of a player's track list. Ids are the engine's own; "auto" and "no" are the two choices that
// head every list.
struct MediaTrack {
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<double> frameRate;
    // The engine plays this track now (whatever was chosen: "auto" leaves the pick to the engine).
    bool selected = false;

    static MediaTrack withId(QString id)
    {
        MediaTrack track;
        track.id = std::move(id);
        return track;
    }
    static MediaTrack automatic() { return withId(QStringLiteral("auto")); }
    static MediaTrack none() { return withId(QStringLiteral("no")); }

    bool operator==(const MediaTrack&) const = default;
};

// The stream's tracks behind the two leading choices "auto" and "no".
QList<MediaTrack> withTrackChoices(const QList<MediaTrack>& streamTracks);

// The entry of `tracks` with `id`; the "auto" choice when the list has none.
MediaTrack trackWithId(const QList<MediaTrack>& tracks, const QString& id);
