// Start-up and the idle title, each measured in a fresh child process (a forked copy of
// this program that has not touched SDL, GL or the game yet), headless on the kit's
// sample data with antialiasing off.
//   StartUp: start to the first title frame beside an empty SDL2 + GL program that opens a
//   1280 x 768 window and presents one frame; counters give both times, their ratio, the
//   peak resident size of each, the CPU time of the main thread and of the whole process
//   (steadier than the wall time on a loaded machine), the share of each start-up step,
//   and the frames between them by what they wait for (the common packs, the save data's
//   start-up load, the title's own loads and build), each with the step time inside it
//   taken out.
//   TitleFrames: 300 frames of the title at the real frame pacing; CPU time per frame of
//   the main thread and of the whole process (the rasterizer's threads too), from the
//   process's own clocks.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/program_child.h"
#include "bench/side_by_side.h"
#include "engine/core/application.h"
#include "game/framework/display_settings_file.h"
#include "game/framework/game_main.h"
#include "game/framework/preload_task.h"
#include "game/framework/steam_system_manager.h"
#include "game/ui/title_loop.h"
#include "tools/kit/sample_data.h"

namespace {

enum Step {
  kInitApplication,
  kInitFileReader,
  kInitRenderer,
  kInitInput,
  kInitSystemKey,
  kInitBattleKey,
  kInitInputTask,
  kInitNetwork,
  kInitSound,
  kInitParticle,
  kInitFade,
  kInitSystemFont,
  kInitGameSystem,
  kStepCount
};
const char* const kStepNames[kStepCount] = {"InitApplication", "InitFileReader", "InitRenderer",   "InitInput",
                                            "InitSystemKey",   "InitBattleKey",  "InitInputTask",  "InitNetwork",
                                            "InitSound",       "InitParticle",   "InitFade",       "InitSystemFont",
                                            "InitGameSystem"};

// What a frame before the first title frame is spent on, told by the preload task's state
// when the frame begins; once the preload task has ended, the title's own loads and build.
enum Stage { kCommonPacks, kLateSteps, kSaveLoad, kTitleLoads, kStageCount };
const char* const kStageNames[kStageCount] = {"common packs", "later steps", "save load", "title loads"};

using bench::Millis;
using bench::Now;
using bench::PeakMegabytes;

// What a child sends back: a few numbers.
struct Report {
  double ms = 0, peakMb = 0, frames = 0, threadCpu = 0, processCpu = 0;
  std::array<double, kStepCount> steps{};
  std::array<double, kStageCount> stageMs{}, stageFrames{};
  bool ok = false;
};

std::array<double, kStepCount> g_steps;

// The game's system manager with every start-up step timed.
class TimedManager : public VXSTEAM_SystemManager {
 public:
#define KS_TIMED(step, call)                   \
  {                                            \
    const double start = Millis();             \
    const int ok = VXSTEAM_SystemManager::call; \
    g_steps[step] += Millis() - start;         \
    return ok;                                 \
  }
  int InitApplication(const uint32_t* smallWindow) override KS_TIMED(kInitApplication, InitApplication(smallWindow))
  int InitFileReader() override KS_TIMED(kInitFileReader, InitFileReader())
  int InitRenderer(uint32_t windowed) override KS_TIMED(kInitRenderer, InitRenderer(windowed))
  int InitInput() override KS_TIMED(kInitInput, InitInput())
  int InitSystemKey() override KS_TIMED(kInitSystemKey, InitSystemKey())
  int InitBattleKey() override KS_TIMED(kInitBattleKey, InitBattleKey())
  int InitInputTask() override KS_TIMED(kInitInputTask, InitInputTask())
  int InitNetwork() override KS_TIMED(kInitNetwork, InitNetwork())
  int InitSound() override KS_TIMED(kInitSound, InitSound())
  int InitParticle() override KS_TIMED(kInitParticle, InitParticle())
  int InitFade() override KS_TIMED(kInitFade, InitFade())
  int InitSystemFont() override KS_TIMED(kInitSystemFont, InitSystemFont())
  int InitGameSystem() override KS_TIMED(kInitGameSystem, InitGameSystem())
#undef KS_TIMED
};

class TimedFactory : public VX_Factory<VXSTEAM_SystemManager> {
 public:
  VXSTEAM_SystemManager* Create() override { return new TimedManager; }
};

int TitleIsUp(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* title = dynamic_cast<SCENE_CTitleLoop*>(n)) return title->phase >= 8;
  return 0;
}

Stage StageOf(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* preload = dynamic_cast<VX_PreloadTask*>(n)) {
      if (preload->state <= VX_PreloadTask::kWaitLoads) return kCommonPacks;
      return preload->state == VX_PreloadTask::kInitLate ? kLateSteps : kSaveLoad;
    }
  return kTitleLoads;
}

double StepTotal() {
  double total = 0;
  for (double ms : g_steps) total += ms;
  return total;
}

// Boots to the first title frame; answers the task list (null on failure).
VX_TaskList* BootToTitle(Report* r) {
  g_steps = {};
  TimedFactory factory;
  const double start = Millis();
  if (!GAME_Startup(0, &factory)) return nullptr;
  VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
  int frames = 0;
  while (!TitleIsUp(tasks) && frames < 600) {
    const Stage stage = StageOf(tasks);
    const double frameStart = Millis(), stepsBefore = StepTotal();
    tasks.Run();
    r->stageMs[stage] += Millis() - frameStart - (StepTotal() - stepsBefore);
    r->stageFrames[stage] += 1;
    ++frames;
  }
  r->ms = Millis() - start;
  r->threadCpu = Now(CLOCK_THREAD_CPUTIME_ID);
  r->processCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  r->frames = frames;
  r->steps = g_steps;
  r->peakMb = PeakMegabytes();
  r->ok = frames < 600;
  return &tasks;
}

Report StartUp() {
  Report r;
  BootToTitle(&r);
  return r;
}

Report TitleFrames() {
  Report r;
  VX_TaskList* tasks = BootToTitle(&r);
  if (!tasks || !r.ok) return r;
  for (int i = 0; i < 60; ++i) tasks->Run();  // the title settles
  constexpr int kFrames = 300;
  const double wall = Millis(), thread = Now(CLOCK_THREAD_CPUTIME_ID), process = Now(CLOCK_PROCESS_CPUTIME_ID);
  for (int i = 0; i < kFrames; ++i) tasks->Run();
  r.ms = (Millis() - wall) / kFrames;
  r.threadCpu = (Now(CLOCK_THREAD_CPUTIME_ID) - thread) / kFrames;
  r.processCpu = (Now(CLOCK_PROCESS_CPUTIME_ID) - process) / kFrames;
  r.frames = kFrames;
  return r;
}

// The sample data and a display-settings file with antialiasing off.
bool PrepareTree(const bench::SampleTree& tree) {
  if (!tree.Ok()) return false;
  const int32_t words[kDisplaySettingCount] = {0, 0, 2, 0, 1280, 1280, 768, 768, 1};
  bench::SampleTree::WriteDisplay(words);
  return true;
}

void BM_StartUp(benchmark::State& state) {
  bench::SampleTree tree;
  if (!PrepareTree(tree)) return state.SkipWithError("cannot write the sample data");
  std::vector<double> boot, empty, ratio, peak, emptyPeak, frames, threadCpu, processCpu;
  std::array<std::vector<double>, kStepCount> steps;
  std::array<std::vector<double>, kStageCount> stageMs, stageFrames;
  for (auto _ : state) {
    bench::EmptyReport e = bench::InChild<bench::EmptyReport>(bench::EmptyGlProgram);
    Report b = bench::InChild<Report>(StartUp);
    if (!e.ok || !b.ok) return state.SkipWithError("a child failed");
    state.SetIterationTime(b.ms / 1e3);
    boot.push_back(b.ms);
    empty.push_back(e.ms);
    ratio.push_back(b.ms / e.ms);
    peak.push_back(b.peakMb);
    emptyPeak.push_back(e.peakMb);
    frames.push_back(b.frames);
    threadCpu.push_back(b.threadCpu);
    processCpu.push_back(b.processCpu);
    for (int s = 0; s < kStepCount; ++s) steps[s].push_back(b.steps[s]);
    for (int s = 0; s < kStageCount; ++s) {
      stageMs[s].push_back(b.stageMs[s]);
      stageFrames[s].push_back(b.stageFrames[s]);
    }
  }
  state.counters["boot_ms"] = bench::Median(boot);
  state.counters["empty_ms"] = bench::Median(empty);
  state.counters["ratio"] = bench::Median(ratio);
  state.counters["peak_MB"] = bench::Median(peak);
  state.counters["empty_peak_MB"] = bench::Median(emptyPeak);
  state.counters["frames"] = bench::Median(frames);
  state.counters["main_thread_cpu_ms"] = bench::Median(threadCpu);
  state.counters["process_cpu_ms"] = bench::Median(processCpu);
  const double total = bench::Median(boot);
  std::printf("\nStart-up steps (median of %zu runs, share of %.0f ms to the first title frame):\n", boot.size(), total);
  double named = 0;
  for (int s = 0; s < kStepCount; ++s) {
    const double ms = bench::Median(steps[s]);
    named += ms;
    std::printf("  %-16s %8.1f ms %5.1f%%\n", kStepNames[s], ms, 100.0 * ms / total);
  }
  std::printf("  %-16s %8.1f ms %5.1f%%\n", "frames to title", total - named, 100.0 * (total - named) / total);
  std::printf("Frames to title by what they wait for (steps taken out; the renderer's frames inside):\n");
  for (int s = 0; s < kStageCount; ++s) {
    const double ms = bench::Median(stageMs[s]);
    std::printf("  %-16s %8.1f ms %5.1f%% %4.0f frames\n", kStageNames[s], ms, 100.0 * ms / total,
                bench::Median(stageFrames[s]));
  }
}

void BM_TitleFrames(benchmark::State& state) {
  bench::SampleTree tree;
  if (!PrepareTree(tree)) return state.SkipWithError("cannot write the sample data");
  std::vector<double> wall, thread, process;
  for (auto _ : state) {
    Report r = bench::InChild<Report>(TitleFrames);
    if (!r.ok) return state.SkipWithError("the child failed");
    state.SetIterationTime(r.ms * r.frames / 1e3);
    wall.push_back(r.ms);
    thread.push_back(r.threadCpu);
    process.push_back(r.processCpu);
  }
  state.counters["frame_ms"] = bench::Median(wall);
  state.counters["main_thread_cpu_ms"] = bench::Median(thread);
  state.counters["process_cpu_ms"] = bench::Median(process);
}

}  // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_TitleFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
