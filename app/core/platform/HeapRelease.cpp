#include "HeapRelease.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The decoding uses one thread per core; more arenas than that only hold freed memory.
constexpr int kArenasPerCore = 1;
constexpr int kSpareArenas = 2; // the UI thread and the database worker
// glibc's own ceiling for the sizes it raises by itself.
constexpr std::size_t kBurstMappingBytes = 32 * 1024 * 1024;

std::atomic_int& burstsRunning()
{
    static std::atomic_int running{0};
    return running;
}
} // namespace

void limitRetainedHeap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, QThread::idealThreadCount() * kArenasPerCore + kSpareArenas);
    mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
    mallopt(M_TRIM_THRESHOLD, int(kTrimBytes));
#endif
}

HeapBurst::HeapBurst()
{
#if defined(__GLIBC__)
    if (burstsRunning().fetch_add(1) == 0) {
        mallopt(M_MMAP_THRESHOLD, int(kBurstMappingBytes));
        mallopt(M_TRIM_THRESHOLD, int(2 * kBurstMappingBytes));
    }
#endif
}

HeapBurst::~HeapBurst()
{
#if defined(__GLIBC__)
    if (burstsRunning().fetch_sub(1) == 1) {
        mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
        mallopt(M_TRIM_THRESHOLD, int(kTrimBytes));
    }
#endif
}

void releaseFreedHeapLater()
{
#if defined(__GLIBC__)
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}
