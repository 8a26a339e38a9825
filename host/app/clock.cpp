/*
 * Wraps the system's clocks and sleeps. MonotonicMicros and SleepUntilMicros use the same clock,
 * so a reading plus an interval is a valid deadline; calendar seconds are not.
 */
#include "host/app/clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

uint64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

void YieldThread() { sched_yield(); }

// The deadline is absolute, so a sleep resumed after a signal does not run longer. 2500000 becomes
// 2 s and 500000000 ns.
void SleepUntilMicros(uint64_t microseconds) {
  timespec due{static_cast<time_t>(microseconds / 1000000u), static_cast<long>(microseconds % 1000000u) * 1000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
}

void SleepMillis(uint32_t milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep writes the time left back into ts, so each retry sleeps just the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

int64_t CalendarSeconds() { return static_cast<int64_t>(time(nullptr)); }

int ToLocalTime(int64_t seconds, LocalTime& out) {
  time_t t = static_cast<time_t>(seconds);
  tm parts;
  if (!localtime_r(&t, &parts)) return 0;
  out = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
  return 1;
}

int CTimeText(int64_t seconds, char* out, int capacity) {
  time_t t = static_cast<time_t>(seconds);
  char text[64];
  if (capacity <= 0 || !ctime_r(&t, text)) return 0;
  // A short buffer gets a cut but terminated text, and the answer is still 1.
  std::snprintf(out, static_cast<size_t>(capacity), "%s", text);
  return 1;
}

}  // namespace host
