#pragma once

#include <QString>

namespace MetadataRating {

// A rating written with exactly one decimal. Halves round up as the number is written (7.25 gives
// "7.3", 7.35 gives "7.4"), not as its binary approximation happens to fall; every metadata rating
// shown in the app goes through this one rule.
QString oneDecimal(double rating);

} // namespace MetadataRating
