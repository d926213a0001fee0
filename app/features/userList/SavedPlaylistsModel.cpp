/*
 * Presents a list of saved playlists as rows that QML reads by role name. setEntries replaces the
 * whole list with a model reset, while setSwitchingKey leaves the rows in place and announces one
 * role on the matching ones. Whether a row is selected or switching is worked out on reading, by
 * comparing its key with the two keys held here, so the entries carry no flags of their own.
 */
#include "SavedPlaylistsModel.h"

int SavedPlaylistsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SavedPlaylistsModel::data(const QModelIndex& index, int role) const
{
    const SavedPlaylistUser* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case TitleRole:
        return titleOf(*entry);
    case UsernameRole:
        return entry->username;
    case DisplayServerNameRole:
        // The bounds check in entryAt covers this list too, because setEntries rebuilds it with
        // one name per entry in the same order.
        return m_displayServerNames.at(index.row());
    case ServerIconRole:
        return entry->serverIcon;
    case UserKeyRole:
        return entry->userKey();
    case IsSelectedRole:
        return entry->userKey() == m_selectedKey;
    case IsSwitchingRole:
        // An empty key means that no switch runs, so it must not match an entry whose own key is
        // empty.
        return !m_switchingKey.isEmpty() && entry->userKey() == m_switchingKey;
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedPlaylistsModel::roleNames() const
{
    return {{TitleRole, "title"},
            {UsernameRole, "username"},
            {DisplayServerNameRole, "displayServerName"},
            {ServerIconRole, "serverIcon"},
            {UserKeyRole, "userKey"},
            {IsSelectedRole, "isSelected"},
            {IsSwitchingRole, "isSwitching"}};
}

void SavedPlaylistsModel::setEntries(QList<SavedPlaylistUser> entries, QString selectedKey)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_selectedKey = std::move(selectedKey);
    m_displayServerNames.clear();
    for (const SavedPlaylistUser& entry : std::as_const(m_entries))
        m_displayServerNames.append(entry.displayServerName());
    endResetModel();
}

void SavedPlaylistsModel::setSwitchingKey(const QString& key)
{
    if (key == m_switchingKey)
        return;
    // The new key is in place before any row is announced, since a view may read data() again
    // during the signal. Going from "a" to "b" announces the rows of "a", which lose the mark,
    // then those of "b"; an empty key on either side announces nothing.
    const QString previous = std::exchange(m_switchingKey, key);
    notifyRowsWithKey(previous, IsSwitchingRole);
    notifyRowsWithKey(m_switchingKey, IsSwitchingRole);
}

const SavedPlaylistUser* SavedPlaylistsModel::entryAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? &m_entries.at(row) : nullptr;
}

QString SavedPlaylistsModel::titleOf(const SavedPlaylistUser& entry)
{
    return entry.playlistName.isEmpty() ? entry.username : entry.playlistName;
}

void SavedPlaylistsModel::notifyRowsWithKey(const QString& key, int role)
{
    if (key.isEmpty())
        return;
    // The loop does not stop at the first match, because the same key may occur in more than one
    // entry.
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).userKey() == key)
            emit dataChanged(index(row), index(row), {role});
    }
}
