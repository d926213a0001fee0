#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// A page to push: its address and its properties.
struct PageAddress {
    QUrl url;
    QVariantMap properties;
};

// Screens that open each other (the details pages and the collection) find each other's page here by
// kind, never by including one another. Each kind's factory gives the built screen, or the placeholder
// named by `title` while that screen is not part of the app.
namespace TitlePageRegistry {

enum class Kind { MovieDetails, SeriesDetails, Collection };

using Factory = std::function<PageAddress(const QString& title, const QVariantMap& properties)>;

// The page of `kind` with the given properties; `title` is added to them.
PageAddress page(Kind kind, const QString& title, const QVariantMap& properties);

// Replaces the factory of a kind; an empty one restores the built-in one.
void setFactory(Kind kind, Factory factory);

} // namespace TitlePageRegistry
