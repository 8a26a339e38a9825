// A "title.pac" from the fuzzer, built as the title scene builds it: the bytes go into the
// title's file slot and are unpacked there, the scene's build step registers the pack's
// images, ranking fonts and per-fighter backgrounds and attaches its animations and script,
// and the title then runs a ranking run (the ranking entries and the pages their scripts
// build with the title's command set) and every entry of the script for a few frames each
// on the null device. All but 32 of the UI pool's records are held out of use.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kFrames = 12;
constexpr uint32_t kObjectFrames = 12 * 48;
constexpr uint32_t kFreeObjects = 32;
constexpr uint32_t kMaxRoots = 64;
constexpr int32_t kAttractRanking = 5;
// The scene number of the ranking pages: the title's command set runs the scene layer.
constexpr uint32_t kRankingScene = 6;

void Setup() {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  ui.HoldPool(kFreeObjects);
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  GAME_InitFade();
}

void Run(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!size || !slots->Store(SCENE_CTitleLoop::kTitleSlot, uint32_t(size))) return;
  std::memcpy(slots->GetBuffer(SCENE_CTitleLoop::kTitleSlot), data, size);
  GAME_UnpackFileSlot(SCENE_CTitleLoop::kTitleSlot);

  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  TitleLoopState& title = manager->titleLoopState;
  title = TitleLoopState();
  title.state = kAttractRanking;
  SCENE_CTitleLoop scene;
  scene.loadsRanking = 1;
  scene.loadsMovie = 0;
  scene.Build();
  GAME_GetGameWork().SceneId = kRankingScene;
  // The ranking run the title's state table starts, then every entry on its own.
  ui.Frames(0, kFrames, kObjectFrames, [&](uint32_t) {
    title.Step();
    GAME_GetGameWork().SceneId = kRankingScene;
  });
  manager->ReleaseAllObjects();
  const uint32_t entries = manager->GetScriptFile(0)->GetEntryCount();
  for (uint32_t i = 0; i < entries && i < kMaxRoots; ++i) manager->CreateObjectByID(i, 0, 0);
  ui.Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  GAME_GetFileSlotTable()->Free(SCENE_CTitleLoop::kTitleSlot);
  ks_testing::NullUi::Get().Reset();
  return 0;
}
