/*
 * Sums microseconds and calls per slot between BeginFrame, which clears the current figures, and
 * EndFrame, which folds them into the last, smoothed and largest ones.
 */
#include "engine/core/profiler.h"

VX_Profiler& VX_Profiler::Get() {
  static VX_Profiler profiler;
  return profiler;
}

VX_Profiler::~VX_Profiler() { delete timer_; }

void VX_Profiler::Init() {
  for (Slot& s : slots_) s = Slot{};
}

void VX_Profiler::SetTimer(VX_Timer* timer) {
  // Setting the current timer again must not delete it, since it stays in use.
  if (timer == timer_) return;
  delete timer_;
  timer_ = timer;
}

void VX_Profiler::BeginFrame() {
  if (!Active(0)) return;
  for (Slot& s : slots_) {
    s.calls = 0;
    s.start = s.end = s.total = 0;
  }
}

void VX_Profiler::EndFrame() {
  if (!Active(0)) return;
  for (Slot& s : slots_) {
    s.lastCalls = s.calls;
    s.lastTotal = s.total;
    // A frame weighs one hundredth, in integers: 200 smoothed calls and a frame of 300 give (19800
    // + 300) / 100 = 201.
    s.smoothCalls = static_cast<uint32_t>((uint64_t(s.smoothCalls) * 99 + s.calls) / 100);
    s.smoothTotal = (s.smoothTotal * 99 + s.total) / 100;
    if (s.total > s.maxTotal) s.maxTotal = s.total;
  }
}

void VX_Profiler::BeginSlot(int n) {
  if (!Active(n)) return;
  slots_[n].start = timer_->GetMicroseconds();
  ++slots_[n].calls;
}

void VX_Profiler::EndSlot(int n) {
  if (!Active(n)) return;
  Slot& s = slots_[n];
  s.end = timer_->GetMicroseconds();
  s.total += s.end - s.start;
}
