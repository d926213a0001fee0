#pragma once

// Milestones of a start for the start-up bench. With CORVANE_STARTUP_MARKS set in the environment, the
// first mark of each name prints "milestone <name> <monotonic ns>" on the standard output; otherwise a
// mark costs one check.
void markStartup(const char* name);
