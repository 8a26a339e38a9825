// The start of the sample battle (roster fighters 2 and 4 on stage 0, the kit's sample
// data set): the time from the battle scene's creation to the end of its first battle
// frame, both sets read by the file reader thread, the packs registered and the fight set
// up headless. Target: under 1 s. From the VS screen's last frame, with the battle's files
// already loaded behind the screen (its load task in state 3): under 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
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

// The benchmark's program: a task list with the file controller over the reader thread,
// on the sample data set.
class BattleStartBench {
 public:
  BattleStartBench() {
    saved_ = VX_GetSystemManager()->application;
    VX_GetSystemManager()->application = &app_;
    VX_FileRequestQueue::Get()->Create(VX_FileRequestQueue::kRecordCount);
    VX_CFileCtrlFactory controllerFactory;
    controllerFactory.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount);
    app_.TaskList().AddTask(&controllerFactory, VX_CFileController::kPriority);
  }
  ~BattleStartBench() {
    app_.TaskList().DeleteAll();
    VX_FileRequestQueue::Get()->Reset();
    VX_GetSystemManager()->application = saved_;
  }
  bool ok() const { return folder_.ok(); }

  // Runs the task list until `done` holds before a pass; false on a fatal error.
  template <typename Done>
  bool RunUntil(Done done, uint64_t* passes) {
    while (!done()) {
      app_.TaskList().Run();
      ++*passes;
      if (VX_FatalErrorReported()) return false;
    }
    return true;
  }
  // Creates the battle scene and runs its first battle frame: the pass that first finds the
  // scene in phase 8.
  bool StartBattle(uint64_t* passes) {
    SCENE_CBattleFactory factory;
    scene_ = static_cast<SCENE_CBattle*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
    bool fighting = false;
    return RunUntil(
        [&] {
          if (fighting) return true;
          fighting = scene_->phase == 8;
          return false;
        },
        passes);
  }
  // The scene goes, and with it the load task and the battle's slots.
  void EndBattle() {
    scene_->Kill();
    app_.TaskList().Run();
    app_.TaskList().Run();
  }
  VX_TaskList& Tasks() { return app_.TaskList(); }

 private:
  struct Host {
    Host() { bench::HeadlessHost(); }
  };
  Host host_;  // first: what follows needs the headless host
  SampleFolder folder_;
  BattleTables tables_;
  VXWin_CApplication app_;
  VXWin_CApplication* saved_ = nullptr;
  SCENE_CBattle* scene_ = nullptr;
};

// Battle starts, each from the battle scene's creation to the end of its first battle
// frame; with `loadedBehindVS` the load task has read both sets before (untimed), as the
// VS screen has it read while it shows, and the battle takes the loaded task over.
void RunBattleStarts(benchmark::State& state, bool loadedBehindVS) {
  BattleStartBench bench;
  if (!bench.ok()) {
    state.SkipWithError("the sample data set cannot be written");
    return;
  }
  uint64_t frames = 0, loadPasses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetUpVersus();
    if (loadedBehindVS) {
      SCENE_CLoadTask_Factory loadFactory;
      auto* load = static_cast<BATTLE_CLoadTask*>(bench.Tasks().AddTask(&loadFactory, BATTLE_CLoadTask::kPriority));
      load->StartLoad(BATTLE_CLoadTask::kStageSet);
      const bool ended = bench.RunUntil(
          [&] { return load->state == BATTLE_CLoadTask::kDone || load->state == BATTLE_CLoadTask::kFailed; },
          &loadPasses);
      if (!ended || load->state != BATTLE_CLoadTask::kDone) {
        state.SkipWithError("the battle's files did not load");
        break;
      }
    }
    state.ResumeTiming();
    if (!bench.StartBattle(&frames)) {
      state.SkipWithError("the battle did not start");
      break;
    }
    state.PauseTiming();
    bench.EndBattle();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

void BM_BattleStartToFirstFrame(benchmark::State& state) { RunBattleStarts(state, false); }
BENCHMARK(BM_BattleStartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BattleStartToFirstFrameFromVSScreen(benchmark::State& state) { RunBattleStarts(state, true); }
BENCHMARK(BM_BattleStartToFirstFrameFromVSScreen)->Unit(benchmark::kMillisecond);

}  // namespace
