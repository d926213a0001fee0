#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The series player's stored progress: its keys and the rules for saving, resuming and ending. Keys hold
// the provider's ids as they are, any character included.
namespace SeriesProgress {

QString progressKey(const QString& seriesId, const QString& episodeId);
QString durationKey(const QString& seriesId, const QString& episodeId);
QString lastEpisodeKey(const QString& seriesId);
QString lastSeasonKey(const QString& seriesId);
// The remembered-track media key of a series: one for all its episodes.
QString trackMediaKey(const QString& seriesId);

struct SavedProgress {
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0; // 0 when no duration was reported yet

    bool operator==(const SavedProgress&) const = default;
};

// What to save for a position and duration (whole seconds, fractions cut off): none at 0 s and in the
// last five seconds of a known duration, so the earlier saved value stays there.
std::optional<SavedProgress> progressToSave(std::chrono::milliseconds position,
                                            std::chrono::milliseconds duration);

// Where a resume seeks for a saved value once the duration is known: 8 s before the end when the value
// is at or beyond it; none when that is not above 0.
std::optional<std::chrono::milliseconds> resumeTarget(qint64 savedSeconds,
                                                      std::chrono::milliseconds duration);

// An episode has ended when both are known and at most 3 s remain.
bool episodeEnded(std::chrono::milliseconds position, std::chrono::milliseconds duration);

} // namespace SeriesProgress
