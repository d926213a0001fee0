#pragma once

#include "core/database/CatalogueRows.h"
#include "core/models/EpgProgram.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The shown category's channels under the name filter: the whole list stays here (25,000 channels in a
// large catalogue's all-channels view), names lower-cased once per list, and the view only makes rows
// for what is visible. Each row knows whether it is selected and carries its guide, if shown.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        CategoryNameRole,
        StreamIconRole,
        StreamIdRole,
        SelectedRole,
        ProgrammesRole, // [{title, start, end}]: the guide, when this row's channel has one shown
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list; the filter stays.
    void setChannels(QList<Channel> channels);
    // Trimmed and lower-cased; an empty query shows every channel.
    void setQuery(const QString& query);
    void setSelectedStreamId(const QString& streamId);
    void setGuide(QHash<QString, QList<EpgProgram>> guide);

    const QList<Channel>& channels() const { return m_channels; }
    // A guide as the view reads it: a QList<EpgProgram> inside a QVariant reaches QML as an opaque value
    // that reads back as nothing, so the rows get plain maps of title, start and end (dates).
    static QVariantList programmeMaps(const QList<EpgProgram>& programmes);
    // The shown channel at a row; none outside the list.
    std::optional<Channel> channelAt(int row) const;
    // The row showing a stream id; -1 when it is filtered out or absent.
    int rowOf(const QString& streamId) const;

signals:
    void countChanged();

private:
    void refilter();
    void replaceShown(QList<int> shown);
    void touchRowsOf(const QString& streamId, const QList<int>& roles);

    QList<Channel> m_channels;
    QStringList m_lowerNames;
    QList<int> m_shown; // indexes into m_channels
    QString m_query;
    QString m_selected;
    QHash<QString, QList<EpgProgram>> m_guide;
};
