/*
 * Builds the limits from the stored preferences, turning the deadline's minutes into the
 * milliseconds it is held in.
 */
#include "CatalogueListLimits.h"

CatalogueListLimits CatalogueListLimits::fromPreferences(const PreferencesStore& preferences)
{
    return {.maxBytes = Settings::catalogueListMaxBytes.read(preferences),
            .deadline = std::chrono::minutes(Settings::catalogueListDeadlineMinutes.read(preferences))};
}
