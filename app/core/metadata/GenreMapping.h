#pragma once

#include "MetadataType.h"

#include <QList>

// The genre ids of `wanted` that stand for the service's genre `genreId` of type `from`: none, one, or
// two (any of which matches). Movie and TV genres are numbered apart and overlap only in part.
QList<int> genreIdsForMedia(int genreId, MetadataType from, MetadataType wanted);
