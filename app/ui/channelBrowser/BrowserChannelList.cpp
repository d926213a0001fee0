/*
 * Presents a filtered view of a full channel list to QML without copying channels for each filter
 * change. setChannels and setQuery both lead to refilter, which builds a list of indexes into
 * m_channels and hands it to replaceShown, where m_shown is swapped and the view is told. A
 * visible row is therefore resolved in two steps, through m_shown and then m_channels. The
 * selection is held as a stream id rather than a row, so it survives filtering and new lists.
 */
#include "BrowserChannelList.h"

#include <algorithm>

int BrowserChannelList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant BrowserChannelList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_shown.size())
        return {};
    // With m_shown {2, 5}, row 1 is the channel at index 5 of the full list.
    const Channel& channel = m_channels.at(m_shown.at(index.row()));
    switch (role) {
    case NameRole:
        return channel.name;
    case CategoryNameRole:
        return channel.categoryName;
    case StreamIconRole:
        return channel.streamIcon;
    case StreamIdRole:
        return channel.streamId;
    case SelectedRole:
        // QString treats null and empty as equal, so without the null check a channel with an
        // empty id would look selected when nothing is.
        return !m_selected.isNull() && channel.streamId == m_selected;
    default:
        return guideData(channel, role);
    }
}

QVariant BrowserChannelList::guideData(const Channel&, int) const
{
    return {};
}

QHash<int, QByteArray> BrowserChannelList::roleNames() const
{
    QHash<int, QByteArray> names{{NameRole, "name"},
                                 {CategoryNameRole, "categoryName"},
                                 {StreamIconRole, "streamIcon"},
                                 {StreamIdRole, "streamId"},
                                 {SelectedRole, "selected"}};
    // On a shared key the inserted entry wins, so a browser's own roles must start at
    // FirstGuideRole to leave the base names intact.
    names.insert(guideRoleNames());
    return names;
}

void BrowserChannelList::setChannels(QList<Channel> channels)
{
    m_channels = std::move(channels);
    m_lowerNames.clear();
    m_lowerNames.reserve(m_channels.size());
    // m_lowerNames must keep the order and length of m_channels, because refilter uses one index
    // for both.
    for (const Channel& channel : std::as_const(m_channels))
        m_lowerNames.append(channel.name.toLower());
    refilter();
}

void BrowserChannelList::setQuery(const QString& query)
{
    const QString normalised = query.trimmed().toLower();
    // Comparing the normalised text means that " News" after "news" costs no refilter.
    if (normalised == m_query)
        return;
    m_query = normalised;
    refilter();
}

void BrowserChannelList::refilter()
{
    QList<int> shown;
    shown.reserve(m_channels.size());
    // Walking upwards keeps the shown channels in list order.
    for (int i = 0; i < m_channels.size(); ++i) {
        if (m_query.isEmpty() || m_lowerNames.at(i).contains(m_query))
            shown.append(i);
    }
    replaceShown(std::move(shown));
}

void BrowserChannelList::replaceShown(QList<int> shown)
{
    // Rows change in place and only the tail is added or removed, instead of a reset: the view then
    // refreshes the few rows it shows rather than rebuilding them all on every keystroke.
    const int before = int(m_shown.size());
    const int after = int(shown.size());
    // Going from 10 rows to 4 removes rows 4 to 9; going from 4 to 10 inserts rows 4 to 9. The
    // swap has to sit between the begin and end calls.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_shown = std::move(shown);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_shown = std::move(shown);
        endInsertRows();
    } else {
        m_shown = std::move(shown);
    }
    // The rows left in place may now stand for other channels, so they are announced with no role
    // list, which means every role. With no common rows there is no valid index to announce.
    const int kept = std::min(before, after);
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (before != after)
        emit countChanged();
}

void BrowserChannelList::setSelectedStreamId(const QString& streamId)
{
    // Null and empty compare equal but mean different things here (nothing selected, or an empty
    // id), so nullness is compared as well.
    if (streamId == m_selected && streamId.isNull() == m_selected.isNull())
        return;
    // The new id is stored before either signal, so a view that reads SelectedRole in response
    // already gets the new answer for old and new rows.
    const QString previous = std::exchange(m_selected, streamId);
    touchRowsOf(previous, {SelectedRole});
    touchRowsOf(m_selected, {SelectedRole});
}

QList<Channel> BrowserChannelList::shownChannels() const
{
    QList<Channel> shown;
    shown.reserve(m_shown.size());
    for (const int i : m_shown)
        shown.append(m_channels.at(i));
    return shown;
}

std::optional<Channel> BrowserChannelList::channelAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    return m_channels.at(m_shown.at(row));
}

int BrowserChannelList::rowOf(const QString& streamId) const
{
    for (int row = 0; row < m_shown.size(); ++row) {
        if (m_channels.at(m_shown.at(row)).streamId == streamId)
            return row;
    }
    return -1;
}

void BrowserChannelList::touchRowsOf(const QString& streamId, const QList<int>& roles)
{
    if (streamId.isNull())
        return;
    // A stream id may stand in several rows (rows are never merged).
    for (int row = 0; row < m_shown.size(); ++row) {
        if (m_channels.at(m_shown.at(row)).streamId == streamId)
            emit dataChanged(index(row), index(row), roles);
    }
}
