#pragma once

#include <cstddef>

// Returning freed heap memory to the system. glibc keeps what a burst of allocations freed (a catalogue
// download frees a few hundred megabytes across its threads' arenas) and would hold it for the life of
// the process; elsewhere these do nothing.

// Caps the number of malloc arenas and fixes glibc's mapping and trim sizes; call before any thread
// starts. Fewer arenas hold less freed memory, enough of them keep the parallel decoding free of lock
// contention. Left to itself glibc raises both sizes as large blocks are freed (a download's answers), and
// freed pages then stay behind the small allocations made meanwhile for the life of the process (about
// 15 MB idling on home after a sign-in).
void limitRetainedHeap();
constexpr std::size_t kOwnMappingBytes = 16 * 1024 * 1024; // blocks this large are mapped on their own
constexpr std::size_t kTrimBytes = 128 * 1024;             // free space kept at an arena's top

// While one lives, glibc keeps freed blocks for the next ones as it would by itself: a download's parts
// would otherwise map and fault in their pages again each time. The fixed sizes return when the last ends.
class HeapBurst {
public:
    HeapBurst();
    ~HeapBurst();
    HeapBurst(const HeapBurst&) = delete;
    HeapBurst& operator=(const HeapBurst&) = delete;
};

// Hands the free pages of every arena back to the system, on a pool thread so the caller never waits.
void releaseFreedHeapLater();
