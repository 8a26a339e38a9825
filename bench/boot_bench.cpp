// Time from the game main's start to the first frame of the title, headless on the kit's
// sample data: start-up steps, the common packs, the later steps and the save load.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/steam_system_manager.h"
#include "game/ui/title_loop.h"
#include "tools/kit/sample_data.h"

namespace {

int TitleIsUp(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* title = dynamic_cast<SCENE_CTitleLoop*>(n)) return title->phase >= 8;
  return 0;
}

void BM_BootToFirstTitleFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string root = (std::filesystem::temp_directory_path() / "ks_boot_XXXXXX").string();
  if (!mkdtemp(root.data()) || chdir(root.c_str()) != 0 || !kit::WriteSampleData(root)) {
    state.SkipWithError("cannot write the sample data");
    return;
  }
  setenv("XDG_DOCUMENTS_DIR", (root + "/documents").c_str(), 1);
  for (auto _ : state) {
    if (!GAME_Startup(0)) {
      state.SkipWithError("start-up failed");
      break;
    }
    VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
    int frames = 0;
    while (!TitleIsUp(tasks) && frames < 600) {
      tasks.Run();
      ++frames;
    }
    state.counters["frames"] = frames;
    GAME_Shutdown();
  }
  std::filesystem::remove_all(root);
}

}  // namespace

BENCHMARK(BM_BootToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
