// The booted program allocates nothing of its own while the title runs: this program
// replaces the global operator new and counts, over 100 title frames, the allocations
// that our code asks for (directly or through the standard library). The graphics
// driver's own allocations are not ours and are not counted.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "host/app/window.h"

namespace {

constexpr int kDepth = 24;
constexpr int kKeptStacks = 4;

std::atomic<bool> g_counting{false};
std::atomic<int> g_ours{0};
void* g_stacks[kKeptStacks][kDepth];
int g_depths[kKeptStacks];
// Aligned to a word: mold 1.10 places a byte-aligned TLS block two bytes before the
// writable segment and the program then fails to load (RELRO over an unmapped page).
alignas(8) thread_local bool t_noting = false;

bool InLibrary(const void* address, const void** base, const char** file) {
  Dl_info info;
  if (!dladdr(address, &info)) return false;
  *base = info.dli_fbase;
  *file = info.dli_fname ? info.dli_fname : "";
  return true;
}

// Ours when the first caller outside the standard library lies in this program.
void Note(void* caller) {
  if (!g_counting.load(std::memory_order_relaxed) || t_noting) return;
  t_noting = true;
  static const void* self = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&Note), &info);
    return info.dli_fbase;
  }();
  void* frames[kDepth];
  const int depth = backtrace(frames, kDepth);
  int at = 0;
  while (at < depth && frames[at] != caller) ++at;
  bool ours = false;
  // Made under a call into the graphics driver: the driver's, even where it reaches this
  // program's copy of a standard-library function (LLVM building a std::string).
  for (int i = at; i < depth; ++i) {
    const void* base = nullptr;
    const char* file = "";
    if (!InLibrary(frames[i], &base, &file)) continue;
    const std::string name(file);
    if (name.find("/dri/") != std::string::npos || name.find("libLLVM") != std::string::npos) {
      t_noting = false;
      return;
    }
  }
  for (int i = at; i < depth; ++i) {
    const void* base = nullptr;
    const char* file = "";
    if (!InLibrary(frames[i], &base, &file)) break;
    if (std::string(file).find("libstdc++") != std::string::npos) continue;
    ours = base == self;
    break;
  }
  if (ours) {
    const int n = g_ours.fetch_add(1);
    if (n < kKeptStacks) {
      for (int i = 0; i < depth; ++i) g_stacks[n][i] = frames[i];
      g_depths[n] = depth;
    }
  }
  t_noting = false;
}

void* Allocate(std::size_t size, void* caller) {
  Note(caller);
  return std::malloc(size ? size : 1);
}

}  // namespace

// The replacements pair malloc with free: the compiler's new/delete pairing check does not
// apply to the allocator itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* p = Allocate(size, __builtin_return_address(0));
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) {
  void* p = Allocate(size, __builtin_return_address(0));
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void RunAllocationFrames(VXWin_CApplication* app, uint32_t frames) {
  host::QuitAfterIdlePasses(frames);
  EXPECT_EQ(app->MainLoop(), 0);
}

// Light bloom stays on, so its passes are counted too.
class FrameAllocationTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }
};

// Counts our allocations over 100 frames of the top mode, after the frames before it.
int CountFrames(uint32_t topMode, uint32_t framesBefore) {
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder before counting starts
  g_ours = 0;
  EXPECT_EQ(GAME_Startup(0), 1);
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  RunAllocationFrames(app, 180);  // to the title, and past its first frames
  if (topMode) {
    GAME_GetGameWork().RequestedTopMode = topMode;
    RunAllocationFrames(app, framesBefore);
  }
  g_counting = true;
  RunAllocationFrames(app, 100);
  g_counting = false;
  GAME_Shutdown();
  return g_ours.load();
}

std::string Stacks(int ours) {
  std::string where;
  for (int n = 0; n < ours && n < kKeptStacks; ++n) {
    char** names = backtrace_symbols(g_stacks[n], g_depths[n]);
    where += "allocation " + std::to_string(n + 1) + ":\n";
    for (int i = 0; names && i < g_depths[n]; ++i) where += std::string("  ") + names[i] + "\n";
    std::free(names);
  }
  return where;
}

TEST_F(FrameAllocationTest, AHundredMainMenuFramesAllocateNothingOfOurs) {
  // The menu loads and builds, its rows and banner come in, the comet passes with its
  // sparkles while the frames are counted.
  const int ours = CountFrames(2, 120);
  EXPECT_EQ(ours, 0) << Stacks(ours);
}

TEST_F(FrameAllocationTest, AHundredTitleFramesAllocateNothingOfOurs) {
  const int ours = CountFrames(0, 0);
  EXPECT_EQ(ours, 0) << Stacks(ours);
}

}  // namespace
