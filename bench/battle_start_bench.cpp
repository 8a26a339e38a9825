// The start of the sample battle (roster fighters 2 and 4 on stage 0, the kit's sample
// data set): the time from the battle scene's creation to the end of its first battle
// frame, both sets read by the file reader thread, the packs registered and the fight set
// up headless. Target: under 1 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_scene.h"
#include "Scene/Battle/test/load_fixture.h"
#include "bench/bench_world.h"
#include "engine/core/application.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "game/framework/system_manager.h"
#include "game/online/network_mode.h"
#include "tools/kit/sample_data.h"

namespace {

// The sample data set in a temporary working folder, removed afterwards.
class SampleFolder {
 public:
  SampleFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    previous_ = std::filesystem::current_path();
    ok_ = kit::WriteSampleData(root_) && ::chdir(root_.c_str()) == 0;
  }
  ~SampleFolder() {
    if (!previous_.empty() && ::chdir(previous_.c_str()) != 0) return;
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  bool ok() const { return ok_; }

 private:
  std::string root_;
  std::filesystem::path previous_;
  bool ok_ = false;
};

void SetUpVersus() {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  work.Flags = 0;
  work.CurrentSide = 0;
  work.StageId = 0;
  work.MusicId = 22;
  work.ArcadeEventOn = work.TutorialOn = work.ChallengeOn = 0;
  for (int side = 0; side < 2; ++side) {
    work.PlayerRecord[side].State = 1;
    work.BattleSlot[side] = GAME_CBattleSlot();
    work.BattleSlot[side].Fighter = 2 + 2 * side;
  }
  *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
}

void BM_BattleStartToFirstFrame(benchmark::State& state) {
  bench::HeadlessHost();
  SampleFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("the sample data set cannot be written");
    return;
  }
  BattleTables tables;
  VXWin_CApplication app;
  VXWin_CApplication* saved = VX_GetSystemManager()->application;
  VX_GetSystemManager()->application = &app;
  VX_FileRequestQueue::Get()->Create(VX_FileRequestQueue::kRecordCount);
  VX_CFileCtrlFactory controllerFactory;
  controllerFactory.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount);
  app.TaskList().AddTask(&controllerFactory, VX_CFileController::kPriority);
  uint64_t frames = 0;
  for (auto _ : state) {
    SetUpVersus();
    SCENE_CBattleFactory factory;
    auto* scene = static_cast<SCENE_CBattle*>(app.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
    // The first battle frame ends with the first pass that finds the scene in phase 8.
    bool fighting = false;
    while (!fighting) {
      fighting = scene->phase == 8;
      app.TaskList().Run();
      ++frames;
      if (VX_FatalErrorReported()) {
        state.SkipWithError("the battle did not start");
        break;
      }
    }
    state.PauseTiming();
    // The scene goes, and with it the load task and the battle's slots.
    scene->Kill();
    app.TaskList().Run();
    app.TaskList().Run();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  app.TaskList().DeleteAll();
  VX_FileRequestQueue::Get()->Reset();
  VX_GetSystemManager()->application = saved;
}
BENCHMARK(BM_BattleStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
