#include "engine/core/frame_timer.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/file_reader_thread.h"
#include "engine/core/profiler.h"
#include "engine/core/save_util.h"
#include "host/app/clock.h"

namespace {

// Long enough for any load; a reader paused with work queued is not waited out.
constexpr uint32_t kSettleLimitMs = 20000;

bool PacedByEnvironment() {
  const char* unpaced = std::getenv("KS_UNPACED");
  return !unpaced || std::strcmp(unpaced, "1") != 0;
}

}  // namespace

VX_FrameTimer& VX_FrameTimer::Get() {
  static VX_FrameTimer timer(new VXWin_HQTimer, PacedByEnvironment(), true);
  return timer;
}

VX_FrameTimer::VX_FrameTimer(VX_Timer* timer, bool paced, bool settle)
    : timer_(timer), paced_(paced), settle_(!paced && settle) {
  timer_->Start();
}

uint32_t VX_FrameTimer::WaitNextFrame() {
  VX_Profiler::Scope slot(1);
  if (!paced_) {
    if (settle_) {
      VXWin_CFileReader_Thread::Get()->WaitIdle(kSettleLimitMs);
      SaveUtil::Get()->WaitIdle();
    }
    return 0;
  }
  const uint64_t due = uint64_t(frames_) * kFramePeriod;
  uint32_t sleeps = 0;
  for (uint64_t now = timer_->Elapsed(); now < due; now = timer_->Elapsed()) {
    // A timed sleep wakes up late by a scheduler tick or so: it stops short of the due
    // time, and the last stretch yields so the release stays on the microsecond.
    if (due - now > kSleepMargin) {
      timer_->SleepUntilElapsed(due - kSleepMargin);
    } else {
      host::YieldThread();
      ++sleeps;
    }
  }
  return sleeps;
}

void VX_FrameTimer::CountFrame(int presented) {
  uint64_t elapsed = timer_->Elapsed();
  ++frames_;
  framesCounted_.fetch_add(1, std::memory_order_relaxed);
  if (presented) ++presented_;
  if (elapsed >= kWindowLength) {
    publishedFrames_ = frames_;
    publishedPresented_ = presented_;
    frames_ = 0;
    presented_ = 0;
    timer_->Start();
  }
}
