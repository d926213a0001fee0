/*
 * Two stateless calculations that QML calls through the singleton.
 */
#include "MetadataRules.h"

#include "core/metadata/MetadataRating.h"

#include <algorithm>

double MetadataRules::logoBoxHeight(double fontSize)
{
    const double size = fontSize > 0 ? fontSize : 30;
    // Size 20 gives 48 and is raised to 64, 30 gives 72, and 50 gives 120 and is cut to 108.
    return std::clamp(size * 2.4, 64.0, 108.0);
}

QString MetadataRules::ratingText(double rating)
{
    return MetadataRating::oneDecimal(rating);
}
