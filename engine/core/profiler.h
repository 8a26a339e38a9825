// The processing-time meter: 40 slots that time named stretches of a frame, with
// per-frame, last-frame, smoothed and largest totals. Does nothing until switched on
// and given a timer. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/timer.h"

class VX_Profiler {
 public:
  static constexpr int kSlots = 40;

  struct Slot {
    uint32_t calls = 0;
    uint64_t start = 0, end = 0, total = 0;
    uint32_t lastCalls = 0;
    uint64_t lastTotal = 0;
    uint32_t smoothCalls = 0;
    uint64_t smoothTotal = 0;
    uint64_t maxTotal = 0;
  };

  // Opens slot n on construction and closes it on destruction.
  class Scope {
   public:
    explicit Scope(int n) : n_(n) { VX_Profiler::Get().BeginSlot(n_); }
    ~Scope() { VX_Profiler::Get().EndSlot(n_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    int n_;
  };

  static VX_Profiler& Get();
  ~VX_Profiler();

  void Init();
  // Takes ownership of the timer; the previous one is deleted.
  void SetTimer(VX_Timer* timer);
  VX_Timer* GetTimer() const { return timer_; }
  void Enable(int on) { enabled_ = on != 0; }
  void BeginFrame();
  void EndFrame();
  void BeginSlot(int n);
  void EndSlot(int n);
  const Slot& GetSlot(int n) const { return slots_[n]; }

 private:
  bool Active(int n) const { return enabled_ && timer_ && n >= 0 && n < kSlots; }

  VX_Timer* timer_ = nullptr;
  bool enabled_ = false;
  Slot slots_[kSlots];
};
