// Arbitrary bytes as the save data the story menus read: the first 27 words of the six
// story slots (used word, date, scenario word, title), the story flag bytes and the
// scenarios' progress counters. All four menus build their items from them, then the load
// page's next-scene step runs for the chosen slot: it must start only a scenario of the
// table (0 to 42) and otherwise leave the story as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/fatal_error.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

constexpr size_t kSlotHead = 27 * 4;
constexpr size_t kFlagBytes = 320;
constexpr size_t kCounters = 24;

// Takes up to n bytes from the input into out (the rest zero).
void Take(const uint8_t*& data, size_t& size, void* out, size_t n) {
  const size_t k = size < n ? size : n;
  std::memset(out, 0, n);
  std::memcpy(out, data, k);
  data += k;
  size -= k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_SetErrorLogWriting(0);
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  uint8_t choice = 0;
  Take(data, size, &choice, 1);
  for (uint32_t slot = 0; slot < kSaveStorySlotCount; ++slot)
    Take(data, size, save->bytes + kSaveStorySlots + slot * kSaveStorySlotSize, kSlotHead);
  Take(data, size, story->commonFlags.data, kFlagBytes);
  uint32_t counters[kCounters];
  Take(data, size, counters, sizeof counters);
  for (size_t n = 0; n < kCounters; ++n) {
    save->SetU32(1376 + 4 * uint32_t(n), counters[n]);
    CSaveDataManager::GetInstance()->goals[n] = counters[(n + 1) % kCounters] & 0xFF;
  }
  GetStoryMainMenu()->BuildItems();
  GetStoryLoadMenu()->BuildItems();
  GetStoryTipsMenu()->BuildItems();
  GetKSVRTipsMenu()->BuildItems();
  const int32_t slot = choice % 6;
  GetStoryLoadMenu()->cursor = slot;
  const int32_t word = CSaveDataManager::GetInstance()->GetStorySlotValue(slot);
  story->scenario = 43;
  story->loadSlot = -1;
  GetStoryUIShared()->exitChoice = StoryUIShared::kLoadMenuDecided;
  {
    SCENE_CStoryUI scene;
    scene.Leave();
  }
  const bool started = word >= 0 && word <= 42;
  if (started ? story->scenario != word || story->loadSlot != slot : story->scenario != 43 || story->loadSlot != -1)
    __builtin_trap();
  return 0;
}
