/*
 * Declares a flat, read-only list model whose whole content is replaced in one call and which
 * hands a row back as a full category.
 */
#pragma once

#include "core/database/CatalogueRows.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The provider's visible live categories in their order.
class LiveCategoryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { CategoryIdRole = Qt::UserRole + 1, CategoryNameRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCategories(QList<ChannelCategory> categories);
    // Returns a copy, or nullopt for a row outside the list, such as -1.
    std::optional<ChannelCategory> categoryAt(int row) const;

private:
    QList<ChannelCategory> m_categories;
};
