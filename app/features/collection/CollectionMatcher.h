#pragma once

#include "core/metadata/TrendingTypes.h"
#include "core/metadata/trending/AvailableCatalogResolver.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppDatabase;

// A title of the metadata service that the subscription contains, and its catalogue id.
using CollectionTitle = AvailableCatalogItem;

// The same title: one kind and one catalogue id.
inline bool isSameTitle(const CollectionTitle& one, const CollectionTitle& other)
{
    return one.item.type == other.item.type && one.localId == other.localId;
}

// Keeps the titles the catalogue contains: movies first, then series, each in the given order, without
// repeats. Throws when the catalogue cannot be read.
class CollectionMatcher {
public:
    virtual ~CollectionMatcher() = default;
    virtual QCoro::Task<QList<CollectionTitle>> match(QList<TrendingItem> items) = 0;
};

// One matcher per screen, over the screen's catalogue database.
using CollectionMatcherFactory =
    std::function<std::shared_ptr<CollectionMatcher>(std::shared_ptr<AppDatabase> database)>;

// The catalogue resolver behind the seam: it reads the page's catalogue rows once they are first needed.
class CatalogueResolverMatcher : public CollectionMatcher {
public:
    explicit CatalogueResolverMatcher(std::shared_ptr<AppDatabase> database)
        : m_resolver(std::move(database))
    {
    }
    QCoro::Task<QList<CollectionTitle>> match(QList<TrendingItem> items) override
    {
        return m_resolver.match(std::move(items));
    }

private:
    AvailableCatalogResolver m_resolver;
};
