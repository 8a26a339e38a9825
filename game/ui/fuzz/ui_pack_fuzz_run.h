// What the UI pack fuzz targets share: the null device with all but 32 of the UI pool's
// records held out of use, the fuzzer's bytes unpacked into a scene's file slot, and every
// entry of the loaded script run on its own for a few frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_unpack.h"
#include "game/framework/class_generator_steam.h"
#include "game/framework/fade_controller.h"
#include "game/ui/etc_manager.h"
#include "tools/testing/null_ui.h"

namespace ui_pack_fuzz {

constexpr uint32_t kFrames = 12;
constexpr uint32_t kObjectFrames = 12 * 48;
constexpr uint32_t kFreeObjects = 32;
constexpr uint32_t kMaxRoots = 64;

// Once per process: the held pool, the class generator and the fade.
inline void SetUpOnce() {
  static const bool ready = [] {
    ks_testing::NullUi::Get().HoldPool(kFreeObjects);
    static GAMESTEAM_CClassGenerator generator;
    GAME_SetClassGenerator(&generator);
    GAME_InitFade();
    return true;
  }();
  (void)ready;
}

// The bytes as the slot's file, unpacked there; false when the slot cannot hold them.
inline bool StorePack(uint32_t slot, const uint8_t* data, size_t size) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!size || !slots->Store(slot, uint32_t(size))) return false;
  std::memcpy(slots->GetBuffer(slot), data, size);
  GAME_UnpackFileSlot(slot);
  return true;
}

// Every entry of the loaded script on its own, after what ran before is released.
inline void RunEveryEntry() {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  manager->ReleaseAllObjects();
  const uint32_t entries = manager->GetScriptFile(0)->GetEntryCount();
  for (uint32_t i = 0; i < entries && i < kMaxRoots; ++i) manager->CreateObjectByID(i, 0, 0);
  ks_testing::NullUi::Get().Frames(0, kFrames, kObjectFrames, [](uint32_t) {});
}

// The slot's file and the device's state go before the next input.
inline void TearDown(uint32_t slot) {
  GAME_GetFileSlotTable()->Free(slot);
  ks_testing::NullUi::Get().Reset();
}

}  // namespace ui_pack_fuzz
