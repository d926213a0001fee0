/*
 * Declares the list model behind one section of search results, which the view reads by role name
 * and the owning code fills through setTiles. Cards are replaced as a whole list, so row numbers
 * do not identify a card across an update.
 */
#pragma once

#include "SearchTile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The cards of one result section, at most 40, reset at every keystroke.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search controller owns its result sections.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        // Starts above Qt::UserRole to stay clear of Qt's own roles; a new role also needs an
        // entry in data() and roleNames().
        KindRole = Qt::UserRole + 1,
        ImageUrlRole,
        TitleRole,
        SubtitleRole,
        BadgeRole,
        FavouriteRole,
        WatchedRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTiles(QList<SearchTile> tiles);
    const QList<SearchTile>& tiles() const { return m_tiles; }

signals:
    void countChanged();

private:
    QList<SearchTile> m_tiles;
};
