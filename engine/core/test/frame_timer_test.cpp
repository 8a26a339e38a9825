#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/frame_timer.h"
#include "engine/core/profiler.h"

namespace {

// A clock that moves only when told to, plus one microsecond per read while waiting,
// so a spinning wait ends exactly at the due time.
class FakeTimer : public VX_Timer {
 public:
  explicit FakeTimer(uint64_t* now) : now_(now) {}
  uint32_t GetMilliseconds() override { return static_cast<uint32_t>(*now_ / 1000); }
  uint64_t GetMicroseconds() override { return (*now_)++; }
  int GetDateTime(VX_DateTime*) override { return 1; }

 private:
  uint64_t* now_;
};

// The same clock, able to sleep: a sleep moves it to the wake-up time and is recorded.
class SleepingTimer : public FakeTimer {
 public:
  SleepingTimer(uint64_t* now, std::vector<uint64_t>* wakeUps) : FakeTimer(now), now_(now), wakeUps_(wakeUps) {}
  void SleepUntil(uint64_t microseconds) override {
    wakeUps_->push_back(microseconds);
    if (*now_ < microseconds) *now_ = microseconds;
  }

 private:
  uint64_t* now_;
  std::vector<uint64_t>* wakeUps_;
};

// Runs frames of the given work and present lengths; answers each frame's release time.
std::vector<uint64_t> RunFrames(VX_FrameTimer& timer, uint64_t& now, int frames, uint64_t work,
                                uint64_t present = 0) {
  std::vector<uint64_t> released;
  for (int i = 0; i < frames; ++i) {
    now += work;
    timer.WaitNextFrame();
    released.push_back(now);
    now += present;
    timer.CountFrame(1);
  }
  return released;
}

TEST(FrameTimer, ShortFramesAreReleasedOnTheGrid) {
  uint64_t now = 0;
  VX_FrameTimer timer(new FakeTimer(&now));
  std::vector<uint64_t> released = RunFrames(timer, now, 60, 5000);
  // Frame k waits for k x 16,666 us after the window began (the clock ticks once per read).
  for (int k = 1; k < 60; ++k) {
    EXPECT_GE(released[k], uint64_t(k) * 16666);
    EXPECT_LE(released[k], uint64_t(k) * 16666 + 2);
  }
}

TEST(FrameTimer, AWaitSleepsUntilAMillisecondBeforeTheDueTimeAndYieldsTheRest) {
  uint64_t now = 0;
  std::vector<uint64_t> wakeUps;
  VX_FrameTimer timer(new SleepingTimer(&now, &wakeUps));  // the window starts at 0
  timer.WaitNextFrame();
  timer.CountFrame(1);
  struct {
    uint64_t work;
    size_t sleeps;  // timed sleeps of the frame's wait
  } cases[] = {{5000, 1}, {16000, 0}, {40000, 0}};
  uint64_t due = 0;
  for (auto c : cases) {
    due += VX_FrameTimer::kFramePeriod;
    wakeUps.clear();
    now += c.work;
    const uint64_t start = now;
    const uint32_t yields = timer.WaitNextFrame();
    ASSERT_EQ(wakeUps.size(), c.sleeps) << c.work;
    if (c.sleeps) {
      EXPECT_EQ(wakeUps[0], due - VX_FrameTimer::kSleepMargin);
    }
    // Released on time, or at once when the frame is already late.
    EXPECT_GE(now, std::min(due, start));
    EXPECT_LE(now, std::max(due, start) + 2);
    EXPECT_LE(yields, VX_FrameTimer::kSleepMargin + 1) << c.work;
    timer.CountFrame(1);
  }
}

TEST(FrameTimer, AWindowEndsAtTheFirstCountPast995834) {
  // A present that waits for the display's refresh ends the window after 60 frames;
  // instant presents count frame 60 of the grid into the same window.
  struct {
    uint64_t present;
    uint32_t published;
  } cases[] = {{13000, 60}, {0, 61}};
  for (auto c : cases) {
    uint64_t now = 0;
    VX_FrameTimer timer(new FakeTimer(&now));
    RunFrames(timer, now, 61, 2000, c.present);
    EXPECT_EQ(timer.PublishedFrames(), c.published) << c.present;
    EXPECT_EQ(timer.PublishedPresented(), c.published) << c.present;
  }
}

TEST(FrameTimer, SlowFramesAreNotCaughtUp) {
  uint64_t now = 0;
  VX_FrameTimer timer(new FakeTimer(&now));
  RunFrames(timer, now, 120, 20000);
  EXPECT_GE(timer.PublishedFrames(), 49u);
  EXPECT_LE(timer.PublishedFrames(), 51u);
}

TEST(FrameTimer, SkippedFramesCountButAreNotPresented) {
  uint64_t now = 0;
  VX_FrameTimer timer(new FakeTimer(&now));
  for (int i = 0; i < 61; ++i) {
    now += 1000;
    timer.WaitNextFrame();
    timer.CountFrame(i % 2);
  }
  EXPECT_EQ(timer.PublishedFrames(), 61u);
  EXPECT_EQ(timer.PublishedPresented(), 30u);
}

TEST(HQTimer, DateTimeTextIsTheCtimeForm) {
  VXWin_HQTimer timer;
  VX_DateTime dt;
  ASSERT_EQ(timer.GetDateTime(&dt), 1);
  EXPECT_EQ(std::strlen(dt.text.c_str()), 25u);
  EXPECT_EQ(dt.text.c_str()[24], '\n');
  EXPECT_GE(dt.year, 2000);
}

TEST(Profiler, SmoothsAndKeepsTheLargestTotal) {
  uint64_t now = 0;
  VX_Profiler& meter = VX_Profiler::Get();
  meter.SetTimer(new FakeTimer(&now));
  meter.Enable(1);
  meter.Init();
  for (uint64_t work : {100u, 300u}) {
    meter.BeginFrame();
    meter.BeginSlot(3);
    now += work;
    meter.EndSlot(3);
    meter.EndFrame();
  }
  const VX_Profiler::Slot& s = meter.GetSlot(3);
  EXPECT_EQ(s.lastCalls, 1u);
  EXPECT_EQ(s.lastTotal, 301u);
  EXPECT_EQ(s.maxTotal, 301u);
  EXPECT_EQ(s.smoothTotal, (1u * 99 + 301u) / 100);  // 101 / 100 after the first frame
  meter.Enable(0);
}

}  // namespace
