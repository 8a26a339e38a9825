// The sample character select built from the kit's pack by the scene's build (its portrait
// map, the controller set up for a versus of two people, every element of the screen's
// script made by its main object, eight times over): one frame of the scene layer's update and draw with
// the character select's command set, the fighters under the pointers changing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_manager.h"
#include "tools/kit/char_select_pack.h"
#include "tools/testing/null_ui.h"

namespace {

// Frames before timing: every element has done its one-time work.
constexpr int kSettleFrames = 60;
constexpr int kExtraScreens = 7;

void BM_CharSelectFrame(benchmark::State& state) {
  ks_testing::NullUi& ui = ks_testing::NullUi::Get();
  GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  GAME_InitFade();
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeVersus;
  for (GAME_CPlayerRecord& record : work.PlayerRecord) record.Init();
  work.SetPlayerHuman(0);
  work.SetPlayerHuman(1);
  // The scene's destructor frees the pack: the frames run while it lives.
  const kit::Bytes pack = kit::WriteSampleCharSelectPack();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Store(SCENE_CCharSelect::kLayoutSlot, uint32_t(pack.size()));
  std::memcpy(slots->GetBuffer(SCENE_CCharSelect::kLayoutSlot), pack.data(), pack.size());
  GAME_UnpackFileSlot(SCENE_CCharSelect::kLayoutSlot);
  work.SceneId = SCENE_CCharSelect::kSceneNumber;
  SCENE_CCharSelect scene;
  scene.languageRequest = -1;
  scene.Build();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  CharSelectController& c = manager->charSelectController;
  // The sample screen holds 24 objects; seven more of its main object make 192, more than
  // the 150 or so of a full screen.
  for (int i = 0; i < kExtraScreens; ++i) manager->CreateObjectByName("MainAct", 0, GAME_CETCManager::kSceneLayer);
  for (int i = 0; i < kSettleFrames; ++i) ui.Frame(0);
  uint32_t objects = 0;
  for (GAME_CETCObjParam* o = manager->First(0); o; o = manager->Next(o)) ++objects;
  uint32_t bytes = 0, texts = 0, frame = 0;
  for (auto _ : state) {
    // The fighters under the pointers change every eighth frame: portraits and names
    // cross-fade and look their images up again.
    for (uint32_t s = 0; s < 2; ++s) {
      c.fighter[s] = int32_t((frame / 8 + s * 5) % 19);
      c.UpdateShownFighter(s);
    }
    ++frame;
    bytes = ui.Frame(0, &texts);
  }
  state.counters["objects"] = objects;
  state.counters["command_bytes"] = bytes;
  ui.Reset();
  GAME_SetClassGenerator(nullptr);
}
BENCHMARK(BM_CharSelectFrame)->Unit(benchmark::kMillisecond);

}  // namespace
