/*
 * Packs QML's plain integers into the schedule type the core's text function takes.
 */
#include "PlayerFormats.h"

#include "core/player/PlayerReconnectController.h"

QString PlayerFormats::reconnectBadgeText(const QString& label, int attempt, int maxAttempts,
                                          int delayMs) const
{
    // The leading :: is needed: the bare name would find this method instead.
    return ::reconnectBadgeText(label,
                                ReconnectSchedule{attempt, maxAttempts, std::chrono::milliseconds(delayMs)});
}
