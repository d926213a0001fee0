#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// When the home screen reminds the user to download the catalogue again (`settings_auto_refresh`,
// `settings_last_refresh_prompt_at`).
namespace RefreshReminder {

// "daily", "3_days" and "weekly" in milliseconds; none for "disabled" and anything else.
std::optional<qint64> intervalMs(const QString& choice);

// Due when the choice has an interval and either no prompt time is stored (0) or a full interval has
// passed since it; a stored time in the future waits a full interval after that time.
bool isRefreshDue(const QString& choice, qint64 lastPromptAtMs, qint64 nowMs);

} // namespace RefreshReminder
