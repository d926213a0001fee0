/*
 * Forms the storage keys of a series' progress and decides which position is worth saving, where a
 * resume seeks and when an episode is over. The functions hold no state and touch no store:
 * reading and writing the values is left to the caller.
 */
#include "SeriesProgress.h"

#include "core/settings/PreferenceTable.h"

using namespace std::chrono_literals;

namespace SeriesProgress {

QString progressKey(const QString& seriesId, const QString& episodeId)
{
    return QString(SeriesProgressKeys::kProgressPrefix) + seriesId + QLatin1Char('_') + episodeId;
}

QString durationKey(const QString& seriesId, const QString& episodeId)
{
    return QString(SeriesProgressKeys::kDurationPrefix) + seriesId + QLatin1Char('_') + episodeId;
}

QString lastEpisodeKey(const QString& seriesId)
{
    return QString(SeriesProgressKeys::kLastEpisodePrefix) + seriesId;
}

QString lastSeasonKey(const QString& seriesId)
{
    return QString(SeriesProgressKeys::kLastSeasonPrefix) + seriesId;
}

QString trackMediaKey(const QString& seriesId)
{
    return QStringLiteral("series:") + seriesId;
}

std::optional<SavedProgress> progressToSave(std::chrono::milliseconds position,
                                            std::chrono::milliseconds duration)
{
    const qint64 p = std::chrono::duration_cast<std::chrono::seconds>(position).count();
    const qint64 d = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    // A duration under 1 s counts as unknown, so any position from 1 s is kept. With a duration of
    // 100 s, 94 is saved and 95 is not.
    if (p <= 0 || !(d < 1 || p < d - 5))
        return std::nullopt;
    return SavedProgress{p, d};
}

std::optional<std::chrono::milliseconds> resumeTarget(qint64 savedSeconds, std::chrono::milliseconds duration)
{
    std::chrono::milliseconds target = std::chrono::seconds(savedSeconds);
    // With 100 s of video a saved 100 resumes at 92 s. With 6 s the same value gives -2 s, so
    // there is no resume.
    if (target >= duration)
        target = duration - 8s;
    if (target <= 0ms)
        return std::nullopt;
    return target;
}

bool episodeEnded(std::chrono::milliseconds position, std::chrono::milliseconds duration)
{
    // A position past the duration leaves a negative rest and also counts as ended.
    return position > 0ms && duration > 0ms && duration - position <= 3s;
}

} // namespace SeriesProgress
