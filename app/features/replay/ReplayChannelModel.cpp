#include "ReplayChannelModel.h"

#include <QVariantMap>

int ReplayChannelModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant ReplayChannelModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_channels.size())
        return {};
    const Channel& channel = m_channels.at(index.row());
    switch (role) {
    case NameRole:
        return channel.name;
    case StreamIdRole:
        return channel.streamId;
    case StreamIconRole:
        return channel.streamIcon;
    case SelectedRole:
        return !m_selected.isEmpty() && channel.streamId == m_selected;
    case LoadingRole:
        return m_loading.contains(channel.streamId);
    case ProgrammesRole: {
        QVariantList programmes;
        for (const ReplayProgram& programme : m_shown.value(channel.streamId).mid(0, kShownProgrammes))
            programmes.append(QVariantMap{{QStringLiteral("title"), programme.title},
                                          {QStringLiteral("timeRange"), programme.timeRange()}});
        return programmes;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ReplayChannelModel::roleNames() const
{
    return {{NameRole, "name"},         {StreamIdRole, "streamId"}, {StreamIconRole, "streamIcon"},
            {SelectedRole, "selected"}, {LoadingRole, "loading"},   {ProgrammesRole, "programmes"}};
}

void ReplayChannelModel::setChannels(QList<Channel> channels)
{
    const bool countChanges = channels.size() != m_channels.size();
    beginResetModel();
    m_channels = std::move(channels);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void ReplayChannelModel::setSelectedStreamId(const QString& streamId)
{
    m_selected = streamId;
    if (!m_channels.isEmpty())
        emit dataChanged(index(0), index(int(m_channels.size()) - 1), {SelectedRole});
}

void ReplayChannelModel::setGuide(QHash<QString, QList<ReplayProgram>> shown, QSet<QString> loading)
{
    m_shown = std::move(shown);
    m_loading = std::move(loading);
    if (!m_channels.isEmpty())
        emit dataChanged(index(0), index(int(m_channels.size()) - 1), {LoadingRole, ProgrammesRole});
}

std::optional<Channel> ReplayChannelModel::channelAt(int row) const
{
    if (row < 0 || row >= m_channels.size())
        return std::nullopt;
    return m_channels.at(row);
}

int ReplayChannelModel::rowOf(const QString& streamId) const
{
    for (int row = 0; row < m_channels.size(); ++row) {
        if (m_channels.at(row).streamId == streamId)
            return row;
    }
    return -1;
}
