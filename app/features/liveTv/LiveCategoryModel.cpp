/*
 * Holds one list of channel categories and serves it to Qt item views as flat rows, each with an
 * id and a name.
 */
#include "LiveCategoryModel.h"

int LiveCategoryModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant LiveCategoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_categories.size())
        return {};
    const ChannelCategory& category = m_categories.at(index.row());
    if (role == CategoryIdRole)
        return category.categoryId;
    if (role == CategoryNameRole)
        return category.categoryName;
    return {};
}

QHash<int, QByteArray> LiveCategoryModel::roleNames() const
{
    return {{CategoryIdRole, "categoryId"}, {CategoryNameRole, "categoryName"}};
}

void LiveCategoryModel::setCategories(QList<ChannelCategory> categories)
{
    // Views must drop their old rows before the list is swapped, so the assignment stays between
    // the two reset calls.
    beginResetModel();
    m_categories = std::move(categories);
    endResetModel();
}

std::optional<ChannelCategory> LiveCategoryModel::categoryAt(int row) const
{
    if (row < 0 || row >= m_categories.size())
        return std::nullopt;
    return m_categories.at(row);
}
