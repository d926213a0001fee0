/*
 * Waits for the denial and turns any exception into a logged warning, so the awaiting screen sees
 * normal completion.
 */
#include "DenyPlayback.h"

#include "AccountAccess.h"
#include "core/errors/ErrorTypeName.h"
#include "core/logging/Logging.h"

QCoro::Task<void> denyPlaybackQuietly(SaveUserItem user)
{
    try {
        co_await AccountAccess::instance().deny(std::move(user));
    } catch (...) {
        qCWarning(lcUi).noquote() << "Denying playback failed:" << errorTypeName(std::current_exception());
    }
}
