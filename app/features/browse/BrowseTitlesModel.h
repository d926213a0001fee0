#pragma once

#include "BrowseTitle.h"
#include "TitleFilter.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The cards a browser's grid shows: the current category's titles in their order, narrowed by the
// search text. The grid builds delegates only for the cells in view. A new category, order or search
// starts the grid again; a refresh of the same category changes only the cards that differ, so the grid
// keeps its place.
class BrowseTitlesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a browser controller")

public:
    enum Role {
        TitleIdRole = Qt::UserRole + 1,
        NameRole,
        PosterRole,
        RatingRole,
        FavouriteRole,
        WatchedRole
    };

    explicit BrowseTitlesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new list (names lower-cased for the filter once here) shown in an order (places in `titles`),
    // through the current search text.
    void setTitles(QList<BrowseTitle> titles, std::vector<qsizetype> order);
    // The category read again: cards are matched by their catalogue row, and only those that left, came
    // or changed are announced.
    void updateTitles(QList<BrowseTitle> titles, std::vector<qsizetype> order);
    // The same list in another order.
    void setOrder(std::vector<qsizetype> order);
    // The same list with other marks: the order and the filter stay; the cards whose marks changed are
    // announced.
    void setMarks(QList<BrowseTitle> titles);
    void setSearchText(const QString& text);

    // The title shown at a row of the grid; none outside the list.
    std::optional<BrowseTitle> titleAt(int row) const;
    // Every title held, whatever the order and the filter.
    const QList<BrowseTitle>& titles() const { return m_titles; }
    // How many titles the order shows, whatever the filter.
    qsizetype orderedCount() const { return qsizetype(m_order.size()); }

private:
    // The places the order shows through the search text.
    QList<qsizetype> shownPlaces() const;
    // Moves the rows to `titles` shown at `places` by row notifications.
    void replaceRows(QList<BrowseTitle> titles, QList<qsizetype> places);
    const BrowseTitle& titleOf(qsizetype place) const;

    QList<BrowseTitle> m_titles;
    std::vector<qsizetype> m_order; // the places shown without a search text
    TitleFilter m_filter;
    QString m_searchText;
    // The place of each row's title in m_titles; while rows are replaced, a negative place -1 - n is
    // title n of the list being replaced.
    QList<qsizetype> m_rows;
    QList<BrowseTitle> m_replaced;
};
