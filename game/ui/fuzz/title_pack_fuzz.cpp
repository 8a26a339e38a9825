// A "title.pac" from the fuzzer, built as the title scene builds it: the bytes go into the
// title's file slot and are unpacked there, the scene's build step registers the pack's
// images, ranking fonts and per-fighter backgrounds and attaches its animations and script,
// and the title then runs a ranking run (the ranking entries and the pages their scripts
// build with the title's command set) and every entry of the script for a few frames each
// on the null device. All but 32 of the UI pool's records are held out of use.
#include "game/framework/game_work.h"
#include "game/ui/fuzz/ui_pack_fuzz_run.h"
#include "game/ui/title_loop.h"

namespace {

constexpr int32_t kAttractRanking = 5;
// The scene number of the ranking pages: the title's command set runs the scene layer.
constexpr uint32_t kRankingScene = 6;

void Run() {
  using namespace ui_pack_fuzz;
  TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
  title = TitleLoopState();
  title.state = kAttractRanking;
  SCENE_CTitleLoop scene;
  scene.loadsRanking = 1;
  scene.loadsMovie = 0;
  scene.Build();
  GAME_GetGameWork().SceneId = kRankingScene;
  // The ranking run the title's state table starts, then every entry on its own.
  ks_testing::NullUi::Get().Frames(0, kFrames, kObjectFrames, [&](uint32_t) {
    title.Step();
    GAME_GetGameWork().SceneId = kRankingScene;
  });
  RunEveryEntry();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui_pack_fuzz::SetUpOnce();
  if (ui_pack_fuzz::StorePack(SCENE_CTitleLoop::kTitleSlot, data, size)) Run();
  ui_pack_fuzz::TearDown(SCENE_CTitleLoop::kTitleSlot);
  return 0;
}
