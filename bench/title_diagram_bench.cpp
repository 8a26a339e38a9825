// The ranking's match-up diagram of 19 fighters (about 400 objects: the page, its title,
// 19 column heads and 19 rows of 19 cells and a total) built from the sample's title pack
// by the title scene's build: one frame of the scene layer's update and draw once the
// page stands.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "tools/kit/title_pack.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr int32_t kFighters = 19;
constexpr int32_t kDiagramPage = 5;
constexpr uint32_t kRankingScene = 6;
// Frames before timing: every cell has done its one-time work.
constexpr int kSettleFrames = 4;

void BM_TitleDiagramFrame(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  GAME_InitFade();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  TitleLoopState& title = manager->titleLoopState;
  title = TitleLoopState();
  // The scene's destructor frees the pack: the frames run while it lives.
  const kit::Bytes pack = kit::WriteSampleTitlePack();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Store(SCENE_CTitleLoop::kTitleSlot, uint32_t(pack.size()));
  std::memcpy(slots->GetBuffer(SCENE_CTitleLoop::kTitleSlot), pack.data(), pack.size());
  GAME_UnpackFileSlot(SCENE_CTitleLoop::kTitleSlot);
  SCENE_CTitleLoop scene;
  scene.loadsRanking = 1;
  scene.Build();
  GAME_GetGameWork().SceneId = kRankingScene;
  title.pageType = kDiagramPage;
  title.fighterCount = kFighters;
  for (int32_t k = 0; k < kFighters; ++k) title.fighterList[k] = title.usageOrder[k] = title.diagramOrder[k] = k;
  GAME_CPlayRecord& record = GAME_GetGameWork().PlayRecord;
  for (int32_t r = 0; r < kFighters; ++r)
    for (int32_t c = 0; c < kFighters; ++c) record.Matchup[r].rating[c] = uint8_t(1 + (r * 7 + c * 3) % 99);
  manager->CreateObjectByName("DiagramPage", 0, 0);
  for (int i = 0; i < kSettleFrames; ++i) ui.Frame(0);
  uint32_t objects = 0;
  for (GAME_CETCObjParam* o = manager->First(0); o; o = manager->Next(o)) ++objects;
  uint32_t bytes = 0, texts = 0;
  for (auto _ : state) bytes = ui.Frame(0, &texts);
  state.counters["objects"] = objects;
  state.counters["command_bytes"] = bytes;
  state.counters["texts"] = texts;
  ui.Reset();
  GAME_SetClassGenerator(nullptr);
}
BENCHMARK(BM_TitleDiagramFrame)->Unit(benchmark::kMillisecond);

}  // namespace
