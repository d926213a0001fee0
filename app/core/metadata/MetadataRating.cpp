#include "MetadataRating.h"

#include <cmath>

namespace MetadataRating {

QString oneDecimal(double rating)
{
    // The small nudge lifts values such as 7.35, stored as 7.3499999..., onto the half they were
    // written as; real ratings carry at most three decimals, far above the nudge.
    const double tenths = std::floor(std::abs(rating) * 10.0 + 0.5 + 1e-9);
    return QString::number(std::copysign(tenths / 10.0, rating), 'f', 1);
}

} // namespace MetadataRating
