/*
 * Prints a named milestone with its monotonic time once per name, when the environment variable is
 * set.
 */
#include "StartupMarks.h"

#include "MonotonicClock.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

void markStartup(const char* name)
{
    static const bool enabled = qEnvironmentVariableIsSet("CORVANE_STARTUP_MARKS");
    if (!enabled)
        return;
    static std::mutex lock;
    static std::set<std::string> marked;
    // Read before the lock is taken, so waiting for another thread's mark does not shift the time.
    const qint64 now = monotonicNanoseconds();
    const std::lock_guard hold(lock);
    if (!marked.insert(name).second)
        return;
    std::printf("milestone %s %lld\n", name, static_cast<long long>(now));
    std::fflush(stdout);
}
