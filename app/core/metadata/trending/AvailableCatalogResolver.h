#pragma once

#include "core/metadata/TrendingTypes.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class AppDatabase;
struct CatalogueTitleRows;

// A title of the metadata service that the subscription contains, with the id of its catalogue row (a
// movie's stream id, a series' series id).
struct AvailableCatalogItem {
    TrendingItem item;
    QString localId;

    bool operator==(const AvailableCatalogItem&) const = default;
};

// Keeps the titles of the metadata service that the catalogue contains. One per screen: it reads the
// catalogue rows once and keeps them, so titles added later are not seen. A read that failed is not
// kept: the next call reads again, so a Retry or a further page recovers from a transient database error.
class AvailableCatalogResolver {
public:
    explicit AvailableCatalogResolver(std::shared_ptr<AppDatabase> database);
    ~AvailableCatalogResolver();
    AvailableCatalogResolver(const AvailableCatalogResolver&) = delete;
    AvailableCatalogResolver& operator=(const AvailableCatalogResolver&) = delete;

    // The given titles found in the catalogue: movies first, then series, each in input order, a title
    // of one kind and local id once. Throws the row read's error; an empty list reads nothing. Calls
    // made while the rows are being read share that read. Safe to destroy while a call is awaited.
    QCoro::Task<QList<AvailableCatalogItem>> match(QList<TrendingItem> items);

private:
    struct State;
    // Takes the state, not the resolver, so a call outlives a destroyed resolver.
    static QCoro::Task<std::shared_ptr<const CatalogueTitleRows>> readRows(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};
