// A "charselect.pac" from the fuzzer, built as the character select builds it: the bytes go
// into the screen's file slot and are unpacked there, the scene's build step registers the
// pack's images, attaches its animations and script, loads its portrait map and sets the
// controller up, and the screen's objects then run with the character select's command set
// for a few frames, followed by every entry of the script on its own, on the null device.
// All but 32 of the UI pool's records are held out of use.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_manager.h"
#include "tools/testing/null_ui.h"

namespace {

constexpr uint32_t kFrames = 12;
constexpr uint32_t kObjectFrames = 12 * 48;
constexpr uint32_t kFreeObjects = 32;
constexpr uint32_t kMaxRoots = 64;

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
  if (!size || !slots->Store(SCENE_CCharSelect::kLayoutSlot, uint32_t(size))) return;
  std::memcpy(slots->GetBuffer(SCENE_CCharSelect::kLayoutSlot), data, size);
  GAME_UnpackFileSlot(SCENE_CCharSelect::kLayoutSlot);

  GAME_GetGameWork().SceneId = SCENE_CCharSelect::kSceneNumber;
  SCENE_CCharSelect scene;
  scene.languageRequest = -1;
  scene.Build();
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  ui.Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
  manager->ReleaseAllObjects();
  const uint32_t entries = manager->GetScriptFile(0)->GetEntryCount();
  for (uint32_t i = 0; i < entries && i < kMaxRoots; ++i) manager->CreateObjectByID(i, 0, 0);
  ui.Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size);
  GAME_GetFileSlotTable()->Free(SCENE_CCharSelect::kLayoutSlot);
  ks_testing::NullUi::Get().Reset();
  return 0;
}
