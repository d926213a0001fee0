#pragma once

#include "core/accounts/SaveUserItem.h"

#include <qcoro/qcorotask.h>

// Denies playback for a refused account on behalf of a screen. The validation stored the same flag
// already, so a store failure is only reported (by its type) and the screen goes on with its verdict.
QCoro::Task<void> denyPlaybackQuietly(SaveUserItem user);
