// What a person would see change, for tests that walk the real program: with
// KS_TRACE=<file> in the environment each call writes one line to that file (the scene that
// starts running, the name that takes the keys, the question asked...), flushed at once so
// a run that ends early keeps it; without it a call does nothing. Main thread only.
#pragma once

void VX_TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
