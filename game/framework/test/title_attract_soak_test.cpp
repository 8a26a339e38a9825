// A long run of the title's attract sequence in the booted program, without a window or
// graphics device and without frame pacing: 50 cycles of the ranking pages run to their
// end (a title entered for them, as the end of an arcade run enters it), the maker logo,
// the opening movie, the title menu's idle time-out and the movie again. Every cycle
// begins with the texture lists, the file slots, the UI pool and the heap as the second
// cycle began (the first warms the heap up). Labelled long: tools/long-tests runs it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "Scene/Battle/battle_scene.h"
#include "engine/asset/texture_list.h"
#include "engine/core/application.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "host/gfx/device.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCycles = 50;
constexpr uint32_t kFramePhase = 8;
// Time one cycle may take: seven ranking pages, the logo, the time-out and two plays of
// the movie, which keeps its own time however fast the frames run.
constexpr std::chrono::seconds kCycleTime(60);
// Heap growth allowed over the run (allocator bookkeeping, not leaks).
constexpr size_t kHeapSlack = 256 * 1024;

struct Resources {
  uint32_t textureLists = 0;
  uint32_t usedSlots = 0;
  uint64_t slotBytes = 0;
  uint32_t freeObjects = 0;
  size_t heap = 0;
};

Resources Measure() {
  Resources r;
  r.textureLists = VX_TextureListTable::Get()->Count();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  for (uint32_t n = 0; n < GAME_CFileSlotTable::kSlotCount; ++n) {
    r.usedSlots += slots->GetBuffer(n) != nullptr;
    r.slotBytes += slots->GetCapacity(n);
  }
  r.freeObjects = GAME_CETCManager::GetInstance()->FreeCount();
  r.heap = mallinfo2().uordblks;
  return r;
}

class TitleAttractSoak : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    host::SelectBackend(host::Backend::Null);
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    ::setenv("KS_UNPACED", "1", 1);
    ASSERT_EQ(GAME_Startup(0), 1);
    app = GAME_GetPlatformManager()->application;
  }
  void TearDown() override {
    if (app) GAME_Shutdown();
    ::unsetenv("KS_UNPACED");
    SampleTreeTest::TearDown();
  }

  void Run() {
    host::QuitAfterIdlePasses(1);
    ASSERT_EQ(app->MainLoop(), 0);
  }
  SCENE_CTitleLoop* Title() const {
    return dynamic_cast<SCENE_CTitleLoop*>(app->TaskList().Find(VX_TaskSerchEngine_PriorityEqual(SCENE_CBase::kPriority)));
  }
  TitleLoopState& State() const { return GAME_CETCManager::GetInstance()->titleLoopState; }
  // Runs until the title scene is built and its state is `state`.
  bool RunTo(int32_t state, Clock::time_point deadline) {
    while (!(Title() && Title()->phase == kFramePhase && State().state == state)) {
      if (Clock::now() > deadline) return false;
      Run();
      if (HasFatalFailure()) return false;
    }
    return true;
  }
  // What the end of an arcade run does: the title is entered again for the ranking pages.
  void EnterRanking() {
    if (SCENE_CTitleLoop* old = Title()) old->Kill();
    State().state = 5;
    State().objectHandle = 0;
    State().stateFrames = 0;
    SCENE_CTitleLoopFactory factory;
    SCENE_CBattle::SceneTasks()->AddTask(&factory, SCENE_CBase::kPriority);
  }

  VXWin_CApplication* app = nullptr;
};

TEST_F(TitleAttractSoak, FiftyAttractCyclesLeaveTheResourcesAsEachBegan) {
  ASSERT_TRUE(RunTo(3, Clock::now() + kCycleTime)) << "the boot reaches the title menu";
  Resources first;
  size_t lastHeap = 0;
  const uint32_t fatals = VX_FatalReportCount();
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    EnterRanking();
    const Clock::time_point limit = Clock::now() + kCycleTime;
    ASSERT_TRUE(RunTo(5, limit)) << "cycle " << cycle;
    const Resources now = Measure();
    if (cycle == 1) first = now;
    if (cycle > 1) {
      EXPECT_EQ(now.textureLists, first.textureLists) << "cycle " << cycle;
      EXPECT_EQ(now.usedSlots, first.usedSlots) << "cycle " << cycle;
      EXPECT_EQ(now.slotBytes, first.slotBytes) << "cycle " << cycle;
      EXPECT_EQ(now.freeObjects, first.freeObjects) << "cycle " << cycle;
      // A leak stays; a buffer a loading or sound thread holds at that moment is gone by
      // the next cycle, so the heap counts over two cycles in a row.
      EXPECT_LE(std::min(now.heap, lastHeap), first.heap + kHeapSlack) << "cycle " << cycle;
    }
    lastHeap = now.heap;
    ASSERT_TRUE(RunTo(1, limit)) << "cycle " << cycle << ": the pages run to their end, then the logo";
    ASSERT_TRUE(RunTo(4, limit)) << "cycle " << cycle << ": the movie";
    ASSERT_TRUE(RunTo(3, limit)) << "cycle " << cycle << ": the title menu";
    ASSERT_TRUE(RunTo(4, limit)) << "cycle " << cycle << ": the idle time-out plays the movie";
    ASSERT_TRUE(RunTo(3, limit)) << "cycle " << cycle << ": and the menu returns";
    ASSERT_FALSE(HasFailure()) << "cycle " << cycle;
  }
  EXPECT_EQ(VX_FatalReportCount(), fatals);
}

}  // namespace
