/*
 * Maps a stored reminder choice to a fixed interval and compares it with the time since the last
 * prompt, without reading a clock or saving anything itself.
 */
#include "RefreshReminder.h"

namespace {
constexpr qint64 kDayMs = 86400LL * 1000;
} // namespace

std::optional<qint64> RefreshReminder::intervalMs(const QString& choice)
{
    if (choice == QLatin1String("daily"))
        return kDayMs;
    if (choice == QLatin1String("3_days"))
        return 3 * kDayMs;
    if (choice == QLatin1String("weekly"))
        return 7 * kDayMs;
    return std::nullopt;
}

bool RefreshReminder::isRefreshDue(const QString& choice, qint64 lastPromptAtMs, qint64 nowMs)
{
    const std::optional<qint64> interval = intervalMs(choice);
    if (!interval)
        return false;
    // With "daily", a prompt at 1,000 is due again from 86,401,000 on: exactly one full interval
    // already counts.
    return lastPromptAtMs == 0 || nowMs - lastPromptAtMs >= *interval;
}
