#include "DenyPlayback.h"

#include "AccountAccess.h"
#include "core/logging/Logging.h"
#include "core/errors/ErrorTypeName.h"

QCoro::Task<void> denyPlaybackQuietly(SaveUserItem user)
{
    try {
        co_await AccountAccess::instance().deny(std::move(user));
    } catch (...) {
        qCWarning(lcUi).noquote() << "Denying playback failed:" << errorTypeName(std::current_exception());
    }
}
