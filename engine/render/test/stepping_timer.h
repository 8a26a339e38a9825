// A clock for frame pacing in tests and benchmarks: every read is a frame later, so the
// frame timer never waits.
#pragma once
#include "engine/core/timer.h"

class VX_SteppingTimer : public VX_Timer {
 public:
  uint32_t GetMilliseconds() override { return uint32_t(GetMicroseconds() / 1000); }
  uint64_t GetMicroseconds() override { return now_ += 20000; }
  int GetDateTime(VX_DateTime*) override { return 0; }

 private:
  uint64_t now_ = 0;
};
