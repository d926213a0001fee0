#pragma once

// Returning freed heap memory to the system. glibc keeps what a burst of allocations freed (a catalogue
// download frees a few hundred megabytes across its threads' arenas) and would hold it for the life of
// the process; elsewhere these do nothing.

// Caps the number of malloc arenas; call before any thread starts. Fewer arenas hold less freed memory,
// enough of them keep the parallel decoding free of lock contention.
void limitHeapArenas();

// Hands the free pages of every arena back to the system, on a pool thread so the caller never waits.
void releaseFreedHeapLater();
