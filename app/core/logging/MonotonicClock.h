#pragma once

#include <QtGlobal>

#include <ctime>

// The system's monotonic clock in nanoseconds: one process can subtract another's reading of it.
inline qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
