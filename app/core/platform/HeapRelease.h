#pragma once

#include <cstddef>

// Returning freed heap memory to the system. glibc keeps what a burst of allocations freed (a catalogue
// download frees a few hundred megabytes across its threads' arenas) and would hold it for the life of
// the process; elsewhere these do nothing.

// Caps the number of malloc arenas and maps blocks from kOwnMappingBytes up on their own; call before any
// thread starts. Fewer arenas hold less freed memory, enough of them keep the parallel decoding free of
// lock contention. glibc would otherwise raise that size up to 32 MiB as a download frees its large
// blocks; later blocks of a few megabytes then come from the arenas, whose pages small allocations made
// meanwhile keep resident for the life of the process (about 15 MB idling on home after a sign-in).
void limitRetainedHeap();
constexpr std::size_t kOwnMappingBytes = 4 * 1024 * 1024;

// Hands the free pages of every arena back to the system, on a pool thread so the caller never waits.
void releaseFreedHeapLater();
