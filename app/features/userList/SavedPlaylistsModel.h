#pragma once

#include "core/accounts/SavedPlaylistUser.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The saved playlists as cards: what each card shows, which entry is selected and which one a switch
// is running for.
class SavedPlaylistsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        UsernameRole,
        DisplayServerNameRole,
        ServerIconRole,
        UserKeyRole,
        IsSelectedRole,
        IsSwitchingRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<SavedPlaylistUser> entries, QString selectedKey);
    void setSwitchingKey(const QString& key);

    const QList<SavedPlaylistUser>& entries() const { return m_entries; }
    // None for a row that does not exist (a view may answer for a list that has changed since).
    const SavedPlaylistUser* entryAt(int row) const;

    // The playlist name, or the user name when the entry has none.
    static QString titleOf(const SavedPlaylistUser& entry);

private:
    void notifyRowsWithKey(const QString& key, int role);

    QList<SavedPlaylistUser> m_entries;
    // Worked out once per load: the display name runs the branding's address tests.
    QStringList m_displayServerNames;
    QString m_selectedKey;
    QString m_switchingKey;
};
