// Timers: a microsecond stopwatch over the system's monotonic counter, and calendar
// stamps. VX_Timer is an interface so tests can drive frame pacing with a fake clock.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct VX_DateTime {
  int64_t time = 0;  // seconds since 1970-01-01 UTC
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // local time
  VX_String32 text;  // the ctime text, when the timer fills it
};

class VX_Timer {
 public:
  virtual ~VX_Timer() = default;
  virtual uint32_t GetMilliseconds() = 0;
  virtual uint64_t GetMicroseconds() = 0;
  virtual int GetDateTime(VX_DateTime* record) = 0;

  // Waits until GetMicroseconds reaches the given count; a clock that cannot wait answers
  // at once and is read again by its caller.
  virtual void SleepUntil(uint64_t) {}

  void Start() { start_ = GetMicroseconds(); }
  uint64_t Elapsed() { return GetMicroseconds() - start_; }
  // Sleeps until Elapsed would answer `elapsed`.
  void SleepUntilElapsed(uint64_t elapsed) { SleepUntil(start_ + elapsed); }

 private:
  uint64_t start_ = 0;
};

// The system's high-resolution counter.
class VXWin_HQTimer : public VX_Timer {
 public:
  uint32_t GetMilliseconds() override;
  uint64_t GetMicroseconds() override;
  int GetDateTime(VX_DateTime* record) override;
  void SleepUntil(uint64_t microseconds) override;
};

// The fields of a calendar time, without the text; an unconvertible time counts as 0.
void VX_DateTimeFromTime(VX_DateTime* record, int64_t time);
