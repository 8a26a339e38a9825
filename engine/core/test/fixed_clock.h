// A clock that stands still until a test moves it: calendar stamps come from `now`; the
// stopwatch reads 0.
#pragma once
#include <cstdint>

#include "engine/core/timer.h"

class FixedClock : public VX_Timer {
 public:
  explicit FixedClock(int64_t start) : now(start) {}
  uint32_t GetMilliseconds() override { return 0; }
  uint64_t GetMicroseconds() override { return 0; }
  int GetDateTime(VX_DateTime* record) override {
    VX_DateTimeFromTime(record, now);
    record->time = now;
    return 1;
  }
  int64_t now;
};
