// Refusals of outside data (packs, scripts, saves, configuration, folders): each is logged
// once, as "<path>: <reason>", the path as a person would type it (forward slashes;
// relative to the game folder for its own files, whole for the user's folders). Later
// refusals of the same path are counted, not logged again, so a pack met every frame or
// every battle leaves one line. Readers that only see bytes name their file through the
// preloaded-file slot that holds them. Safe from any thread; a new run of the error log
// (VX_ResetErrorLog) forgets what was refused.
#pragma once
#include <cstdint>

// Answers 1 when the line was logged, 0 when the path was refused before (only counted).
int VX_LogRefusal(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for bytes that lie in a preloaded-file slot, named by the slot's file; bytes
// of no named slot (or refused off the main thread) are logged by the reason alone, once.
int VX_LogDataRefusal(const void* data, const char* format, ...) __attribute__((format(printf, 2, 3)));
// How many times the path was refused in this run (0 when never).
uint32_t VX_RefusalCount(const char* path);
// Forgets every refusal (a new run of the error log).
void VX_ForgetRefusals();
