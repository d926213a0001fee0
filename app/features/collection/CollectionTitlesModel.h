#pragma once

#include "CollectionMatcher.h"

#include <QAbstractListModel>

// The grid's titles, in the order they were added. A new load or kind filter starts the grid again;
// titles added or dropped meanwhile change only their rows, so the grid keeps its place.
class CollectionTitlesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, PosterRole, KindRole, LocalIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTitles(QList<CollectionTitle> titles);
    void updateTitles(QList<CollectionTitle> titles);
    const QList<CollectionTitle>& titles() const { return m_titles; }

private:
    QList<CollectionTitle> m_titles;
};
