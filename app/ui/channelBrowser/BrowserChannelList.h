#pragma once

#include "core/database/CatalogueRows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The channel list both browsers with a preview show (live TV and replay): the whole list stays here
// (25,000 channels in a large catalogue's all-channels view), names lower-cased once per list, the name
// filter an index list whose change rewrites rows in place and adds or removes only the tail, never a
// reset, and which row is selected. Each browser adds the roles of its own guide.
class BrowserChannelList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        CategoryNameRole,
        StreamIconRole,
        StreamIdRole,
        SelectedRole,
        FirstGuideRole, // the browser's own roles start here
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list; the filter stays.
    void setChannels(QList<Channel> channels);
    // Trimmed and lower-cased; an empty query shows every channel.
    void setQuery(const QString& query);
    // A null id selects nothing.
    void setSelectedStreamId(const QString& streamId);

    // The whole list, whatever the filter.
    const QList<Channel>& channels() const { return m_channels; }
    // The channels the filter shows, in list order.
    QList<Channel> shownChannels() const;
    // The shown channel at a row; none outside the list.
    std::optional<Channel> channelAt(int row) const;
    // The first row showing a stream id; -1 when it is filtered out or absent.
    int rowOf(const QString& streamId) const;

signals:
    void countChanged();

protected:
    // A browser's own role of a row's channel.
    virtual QVariant guideData(const Channel& channel, int role) const;
    virtual QHash<int, QByteArray> guideRoleNames() const { return {}; }
    // Tells the view that these roles of every row showing the stream id changed.
    void touchRowsOf(const QString& streamId, const QList<int>& roles);

private:
    void refilter();
    void replaceShown(QList<int> shown);

    QList<Channel> m_channels;
    QStringList m_lowerNames;
    QList<int> m_shown; // indexes into m_channels
    QString m_query;
    QString m_selected;
};
