/*
 * Counts the living VideoWakeLock objects in one plain integer and switches the platform's lock
 * when that count leaves zero or returns to it.
 */
#include "VideoWakeLock.h"

#include "core/logging/Logging.h"
#include "core/platform/Platform.h"
#include "core/platform/WakeLock.h"

#include <stdexcept>

namespace {

int g_holders = 0; // views live on the UI thread only

void setWakeLock(bool enabled)
{
    try {
        Platform::wakeLock().setEnabled(enabled);
    } catch (const std::logic_error&) {
        qCDebug(lcPlayer) << "No wake lock service; the display may sleep during playback";
    }
}

} // namespace

VideoWakeLock::VideoWakeLock()
{
    // With two views the count goes 0, 1, 2, 1, 0: the first step switches the lock on, the last
    // one off.
    if (g_holders++ == 0)
        setWakeLock(true);
}

VideoWakeLock::~VideoWakeLock()
{
    if (--g_holders == 0)
        setWakeLock(false);
}

int VideoWakeLock::holders()
{
    return g_holders;
}
