/*
 * Computes the trending cards' sizes and rating text from plain numbers, without any state.
 */
#include "TrendingRailRules.h"

#include "core/metadata/MetadataRating.h"

#include <algorithm>

namespace TrendingRailRules {

double scale(double windowWidth)
{
    return std::clamp(windowWidth / 1440.0, 1.0, 1.35);
}

double cardWidth(double windowWidth)
{
    // A window of 1800 gives scale 1.25 and a card of 450; one of 300 gives 260, not 236.
    return std::clamp(windowWidth - 64.0, 260.0, 360.0 * scale(windowWidth));
}

QString ratingText(std::optional<double> rating)
{
    // The negated comparison also turns away NaN.
    if (!rating || !(*rating > 0))
        return {};
    return QStringLiteral("★ ") + MetadataRating::oneDecimal(*rating);
}

} // namespace TrendingRailRules
