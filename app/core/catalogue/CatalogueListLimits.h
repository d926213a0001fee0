#pragma once

#include "core/settings/PreferenceTable.h"

#include <QString>
#include <QtGlobal>

#include <chrono>

class PreferencesStore;

// What one catalogue list may cost before its download fails: its body's size (the largest real
// catalogues answer about 100 MB) and the time from asking until the last byte, so a provider that
// trickles cannot hold the download and its write transaction open for ever.
struct CatalogueListLimits {
    qint64 maxBytes = Settings::catalogueListMaxBytes.defaultValue;
    std::chrono::milliseconds deadline =
        std::chrono::minutes(Settings::catalogueListDeadlineMinutes.defaultValue);

    // The stored preferences, with their declared defaults and ranges.
    static CatalogueListLimits fromPreferences(const PreferencesStore& preferences);
};
