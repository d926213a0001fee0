#include "StartupMarks.h"

#include <QtGlobal>

#include <cstdio>
#include <ctime>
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
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::lock_guard hold(lock);
    if (!marked.insert(name).second)
        return;
    std::printf("milestone %s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}
