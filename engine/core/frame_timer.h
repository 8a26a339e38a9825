// Frame pacing at 60 frames per second without the display's refresh: frame n of the
// current one-second window is released n x 16,666 us after the window began; a window
// ends after the frame counted at or past 995,834 us, and its counts are published.
// The wait sleeps until shortly before the due time and yields for the rest, so an idle
// frame costs no processor time. Main thread only. KS_UNPACED=1 in the environment turns
// the wait off for the process-wide timer, so headless test runs go as fast as they can;
// such a run's frame instead waits for the file reader, the decode thread and a running
// save job, so what the run does on each frame never depends on the machine's speed.
// FramesCounted may be read from any thread (movies keep time by it in unpaced runs).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/timer.h"

class VX_FrameTimer {
 public:
  static constexpr uint64_t kFramePeriod = 16666;
  static constexpr uint64_t kWindowLength = 995834;
  // How long before the due time the wait stops sleeping and starts yielding.
  static constexpr uint64_t kSleepMargin = 1000;

  static VX_FrameTimer& Get();
  // A frame timer on the given clock (owned); the process-wide one uses the system's.
  // `settle`: an unpaced timer's frames wait for the background work (see above).
  explicit VX_FrameTimer(VX_Timer* timer, bool paced = true, bool settle = false);

  // Waits until the current frame is due; answers the zero-length sleeps it made.
  uint32_t WaitNextFrame();
  // Counts a frame after the present (presented 0 for a skipped frame).
  void CountFrame(int presented);

  VX_Timer& Timer() { return *timer_; }
  bool Paced() const { return paced_; }
  // Every frame counted since the timer was made.
  uint64_t FramesCounted() const { return framesCounted_.load(std::memory_order_relaxed); }
  uint32_t PublishedFrames() const { return publishedFrames_; }
  uint32_t PublishedPresented() const { return publishedPresented_; }

 private:
  std::unique_ptr<VX_Timer> timer_;
  bool paced_ = true;
  bool settle_ = false;
  uint32_t frames_ = 0;
  uint32_t presented_ = 0;
  uint32_t publishedFrames_ = 0;
  uint32_t publishedPresented_ = 0;
  std::atomic<uint64_t> framesCounted_{0};
};
