// Clocks and sleeps: a monotonic microsecond counter for timers and frame pacing,
// zero-length sleeps for spinning, calendar time and its local-time breakdown.
// Thread-safe; all answers come from the system, never cached.
#pragma once
#include <cstdint>

namespace host {

// Monotonic time since an arbitrary start, in microseconds.
uint64_t MonotonicMicros();
// Gives up the rest of the time slice (the engine's zero-length sleep).
void YieldThread();
// Sleeps until MonotonicMicros reaches the given count (at once when it has).
void SleepUntilMicros(uint64_t microseconds);
void SleepMillis(uint32_t milliseconds);

// Seconds since 1970-01-01 UTC.
int64_t CalendarSeconds();

struct LocalTime {
  int year, month, day, hour, minute, second;  // month 1-12, day 1-31
};
// Local-time fields of a calendar time; answers 0 when the time cannot be converted.
int ToLocalTime(int64_t seconds, LocalTime& out);
// The C library's ctime text of a calendar time ("Www Mmm dd hh:mm:ss yyyy\n"),
// written into out (at least 26 bytes); answers 0 when the time cannot be converted.
int CTimeText(int64_t seconds, char* out, int capacity);

}  // namespace host
