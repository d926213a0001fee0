#include "HeapRelease.h"

#include <QThread>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The decoding uses one thread per core; more arenas than that only hold freed memory.
constexpr int kArenasPerCore = 1;
constexpr int kSpareArenas = 2; // the UI thread and the database worker
} // namespace

void limitRetainedHeap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, QThread::idealThreadCount() * kArenasPerCore + kSpareArenas);
    // A fixed size also keeps glibc from raising its trim threshold with it.
    mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
#endif
}

void releaseFreedHeapLater()
{
#if defined(__GLIBC__)
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}
