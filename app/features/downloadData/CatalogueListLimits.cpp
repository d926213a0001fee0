/*
 * Reads the two list limits from the preferences, replacing a default only where a positive number
 * is stored.
 */
#include "CatalogueListLimits.h"

#include "core/platform/PreferencesStore.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<qint64> positive(const PreferencesStore& preferences, const char* key)
{
    const std::optional<qint64> value = preferences.getInt(QString::fromLatin1(key));
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

CatalogueListLimits CatalogueListLimits::fromPreferences(const PreferencesStore& preferences)
{
    CatalogueListLimits limits;
    // A stored size of 0 or -5 keeps the 512 MiB default. A deadline of 15 becomes 900000 ms, and
    // 600000 minutes is cut to 527040.
    if (const auto bytes = positive(preferences, kMaxBytesKey))
        limits.maxBytes = *bytes;
    // Capped at a year so the conversion to milliseconds never overflows.
    if (const auto minutes = positive(preferences, kDeadlineKey))
        limits.deadline = std::chrono::minutes(std::min<qint64>(*minutes, 366 * 24 * 60));
    return limits;
}
