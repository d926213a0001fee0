#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>

class PreferencesStore;

// What one catalogue list may cost before its download fails: its body's size (the largest real
// catalogues answer about 100 MB) and the time from asking until the last byte, so a provider that
// trickles cannot hold the download and its write transaction open for ever.
struct CatalogueListLimits {
    static constexpr qint64 kDefaultMaxBytes = qint64(512) * 1024 * 1024;
    static constexpr std::chrono::minutes kDefaultDeadline{10};
    static constexpr auto kMaxBytesKey = "catalogue_list_max_bytes";
    static constexpr auto kDeadlineKey = "catalogue_list_deadline_minutes";

    qint64 maxBytes = kDefaultMaxBytes;
    std::chrono::milliseconds deadline = kDefaultDeadline;

    // The stored preferences, each with its default when unset or not a positive whole number.
    static CatalogueListLimits fromPreferences(const PreferencesStore& preferences);
};
