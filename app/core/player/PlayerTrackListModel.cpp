/*
 * Presents a list of tracks as a flat Qt model, and marks as current the row whose id equals the
 * stored current id. setTracks is the one place that changes the data, and it picks between a full
 * reset and a signal for the rows concerned.
 */
#include "PlayerTrackListModel.h"

namespace {

template<class T> QVariant optionalValue(const std::optional<T>& value)
{
    // A missing value becomes an invalid QVariant, so a view can tell an unknown width from a
    // width of 0.
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

int PlayerTrackListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tracks.size());
}

QVariant PlayerTrackListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MediaTrack& track = m_tracks.at(index.row());
    switch (role) {
    case TrackIdRole:
        return track.id;
    case TitleRole:
        return optionalValue(track.title);
    case LanguageRole:
        return optionalValue(track.language);
    case WidthRole:
        return optionalValue(track.width);
    case HeightRole:
        return optionalValue(track.height);
    case FrameRateRole:
        return optionalValue(track.frameRate);
    case CurrentRole:
        return track.id == m_currentId;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerTrackListModel::roleNames() const
{
    return {{TrackIdRole, "trackId"}, {TitleRole, "title"},   {LanguageRole, "language"},
            {WidthRole, "width"},     {HeightRole, "height"}, {FrameRateRole, "frameRate"},
            {CurrentRole, "current"}};
}

void PlayerTrackListModel::setTracks(const QList<MediaTrack>& tracks, const QString& currentId)
{
    if (tracks != m_tracks) {
        beginResetModel();
        m_tracks = tracks;
        // Changed inside the reset, so views read the new list and the new current track together.
        m_currentId = currentId;
        endResetModel();
        return;
    }
    if (currentId == m_currentId)
        return;
    // Looked up before m_currentId changes; afterwards both lookups would find the new row and the
    // old one would keep its mark.
    const int previous = rowOf(m_currentId);
    m_currentId = currentId;
    for (const int row : {previous, rowOf(currentId)}) {
        // An id that is not in the list gives -1 and has no row to refresh.
        if (row >= 0)
            emit dataChanged(index(row), index(row), {CurrentRole});
    }
}

int PlayerTrackListModel::rowOf(const QString& id) const
{
    for (qsizetype row = 0; row < m_tracks.size(); ++row) {
        if (m_tracks.at(row).id == id)
            return int(row);
    }
    return -1;
}
