#pragma once

#include "ReplayGuide.h"

#include "core/database/CatalogueRows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The replay browser's rows: the filtered archived channels, which one is selected, which one is loading
// and the programmes shown (the first three of the selected channel's list).
class ReplayChannelModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        StreamIdRole,
        StreamIconRole,
        SelectedRole,
        LoadingRole,
        ProgrammesRole, // [{title, timeRange}], at most three
    };
    static constexpr int kShownProgrammes = 3;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setChannels(QList<Channel> channels);
    void setSelectedStreamId(const QString& streamId);
    void setGuide(QHash<QString, QList<ReplayProgram>> shown, QSet<QString> loading);

    const QList<Channel>& channels() const { return m_channels; }
    std::optional<Channel> channelAt(int row) const;
    int rowOf(const QString& streamId) const;

signals:
    void countChanged();

private:
    QList<Channel> m_channels;
    QString m_selected;
    QHash<QString, QList<ReplayProgram>> m_shown;
    QSet<QString> m_loading;
};
