#pragma once

#include "MediaTracks.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One track list of a player for a track sheet: the "auto" and "no" choices first, then the stream's
// tracks, and which of them is current. A new list resets the model; a new current track only changes the
// `current` role of the two rows concerned.
class PlayerTrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A player's track lists come from its PlayerState")

public:
    enum Role {
        TrackIdRole = Qt::UserRole + 1,
        TitleRole,
        LanguageRole,
        WidthRole,
        HeightRole,
        FrameRateRole,
        CurrentRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<MediaTrack>& tracks() const { return m_tracks; }
    const QString& currentId() const { return m_currentId; }
    void setTracks(const QList<MediaTrack>& tracks, const QString& currentId);

private:
    int rowOf(const QString& id) const;

    QList<MediaTrack> m_tracks;
    QString m_currentId;
};
