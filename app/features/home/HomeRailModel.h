#pragma once

#include "TrendingCatalogSource.h"
#include "core/database/CatalogueRows.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <variant>

// One card of a home rail and what tapping it opens.
struct HomeCard {
    using Item = std::variant<Channel, Movy, Sery, HomeTrendingEntry>;

    Item item;

    QString title() const;
    QString imageUrl() const;
    bool live() const { return std::holds_alternative<Channel>(item); }
    // "movie" or "series", as the metadata artwork is looked up; live cards count as movies.
    QString mediaType() const;
    // A trending card's rating line; empty for other cards.
    QString ratingText() const;
    // What the card is across reloads: its kind and its provider or service id.
    QString key() const;
    // Whether two cards draw the same.
    bool showsTheSameAs(const HomeCard& other) const;
};

// The cards of one rail. A reload changes only the cards that differ, so the rail keeps its place.
class HomeRailModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home controller owns its rails.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ImageUrlRole, LiveRole, MediaTypeRole, RatingTextRole };

    explicit HomeRailModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const HomeCard* card(int row) const;
    void setCards(QList<HomeCard> cards);

    // The cards of rows, in order.
    template<class Row> static QList<HomeCard> cardsOf(const QList<Row>& rows)
    {
        QList<HomeCard> cards;
        cards.reserve(rows.size());
        for (const Row& row : rows)
            cards.append(HomeCard{row});
        return cards;
    }

signals:
    void countChanged();

private:
    QList<HomeCard> m_cards;
};
