#pragma once

#include "core/metadata/TrendingTypes.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppDatabase;

// A title of the metadata service that the subscription contains, and its catalogue id.
struct CollectionTitle {
    TrendingItem item;
    QString localId; // the movie's stream_id or the series' series_id

    bool sameTitle(const CollectionTitle& other) const
    {
        return item.type == other.item.type && localId == other.localId;
    }
};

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
