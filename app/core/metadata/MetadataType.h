#pragma once

#include <QString>

// Movie or series, as the metadata service and the cache keys tell them apart.
enum class MetadataType { Movie, Series };

namespace MetadataTypes {

// "movie" or "series": what cache keys and stored trending items carry.
inline QString name(MetadataType type)
{
    return type == MetadataType::Movie ? QStringLiteral("movie") : QStringLiteral("series");
}

// "movie" or "tv": the service's media word in request paths.
inline QString mediaWord(MetadataType type)
{
    return type == MetadataType::Movie ? QStringLiteral("movie") : QStringLiteral("tv");
}

} // namespace MetadataTypes
