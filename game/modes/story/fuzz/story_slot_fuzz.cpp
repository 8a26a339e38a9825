// Arbitrary bytes as story save slot 0 (the rest of the slot zero), loaded against the
// sample story script, then 300 story frames against a fake adventure scene that builds
// each requested scene two frames later. A refused slot must leave the story as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/fatal_error.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"
#include "tools/kit/event_packs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_SetErrorLogWriting(0);
  static const std::vector<uint8_t> script = kit::SampleStoryScript();
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  std::memset(save->bytes + kSaveStorySlots, 0, kSaveStorySlotSize);
  std::memcpy(save->bytes + kSaveStorySlots, data, size < kSaveStorySlotSize ? size : kSaveStorySlotSize);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  GAME_CStoryScript& engine = GAME_CEventManager::GetInstance()->storyEngine;
  if (!engine.AttachScript(script.data(), script.size())) __builtin_trap();
  story->InitStory();
  story->localFlags.data[0] = 0x5A;
  story->message.windowType = 3;
  if (!story->LoadSlot(0) && (story->localFlags.data[0] != 0x5A || story->message.windowType != 3)) __builtin_trap();
  story->inputEnabled = 1;
  int building = 0;
  for (int frame = 0; frame < 300; ++frame) {
    engine.StepAll();
    story->Update();
    story->Draw();
    if (story->sceneRequest != -1) {
      story->sceneRequest = -1;
      building = 2;
    }
    if (building > 0 && --building == 0) story->inputEnabled = 1;
  }
  MsgWindow_ResetAll();
  engine.StopAll();
  story->Close();
  return 0;
}
