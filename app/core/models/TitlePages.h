#pragma once

#include "core/database/CatalogueRows.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

#include <optional>

Q_DECLARE_METATYPE(Movy)
Q_DECLARE_METATYPE(Sery)

// The page properties of the details screens: the catalogue row the page opens with, under "movie"
// (Pages::movieDetails) or "series" (Pages::seriesDetails).
namespace TitlePages {

inline QVariantMap movieDetailsProperties(const Movy& movie)
{
    return {{QStringLiteral("movie"), QVariant::fromValue(movie)}};
}

inline QVariantMap seriesDetailsProperties(const Sery& series)
{
    return {{QStringLiteral("series"), QVariant::fromValue(series)}};
}

// The row a page was given; none when the property holds none of that type.
template<typename Row> std::optional<Row> rowFrom(const QVariant& property)
{
    if (!property.canConvert<Row>() || property.metaType() != QMetaType::fromType<Row>())
        return std::nullopt;
    return property.value<Row>();
}

} // namespace TitlePages
