#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;

// A trending title as the home rails show it: the metadata service's item and, when the subscription
// has it, the catalogue id of the matching title.
struct HomeTrendingEntry {
    enum class Kind { Movie, Series };

    QString id;
    Kind kind = Kind::Movie;
    QString title;
    QString imageUrl; // the backdrop, else the poster; empty with neither
    std::optional<double> rating;
    std::optional<QString> localId;

    bool operator==(const HomeTrendingEntry&) const = default;
};

// This week's trending movies and series for one account and language.
struct HomeTrendingCatalog {
    QList<HomeTrendingEntry> movies;
    QList<HomeTrendingEntry> series;
    QString revision;
    qint64 savedAt = 0;

    bool operator==(const HomeTrendingCatalog&) const = default;
};

// What the home screen asks of the trending store: the seam it is plugged in through. The store reports
// its own failures as an empty or previously saved catalogue.
class TrendingCatalogSource {
public:
    virtual ~TrendingCatalogSource() = default;

    // Empty when the origin or the user name gives no account.
    virtual QString accountKey(const QString& origin, const QString& userName) const = 0;
    // The catalogue saved for the key and language; empty when none.
    virtual QCoro::Task<HomeTrendingCatalog> cached(QString key, QString localeTag) = 0;
    // A fresh or recent catalogue matched against the catalogue database; `force` skips the reuse of a
    // recent one.
    virtual QCoro::Task<HomeTrendingCatalog> prepare(QString key, std::shared_ptr<AppDatabase> database,
                                                     bool force, QString localeTag) = 0;
};
