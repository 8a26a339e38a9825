// Attaches arbitrary bytes as a story script, starts its main event and every label its
// strings name, and steps 300 frames against a fake adventure scene that builds each
// requested scene two frames later.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/fatal_error.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VX_SetErrorLogWriting(0);
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->InitStory();
  story->inputEnabled = 1;
  GAME_CStoryScript& engine = GAME_CEventManager::GetInstance()->storyEngine;
  const std::vector<uint8_t> script(data, data + size);  // exactly the input's size
  if (engine.AttachScript(script.data(), script.size())) {
    engine.StartEvent("mainhead", 0);
    for (uint32_t id = 0; id < 64; ++id) engine.StartEvent(engine.GetString(id), id & 1);
    int building = 0;
    for (int frame = 0; frame < 300; ++frame) {
      engine.StepAll();
      story->Update();
      if (story->sceneRequest != -1) {
        story->sceneRequest = -1;
        building = 2;
      }
      if (building > 0 && --building == 0) story->inputEnabled = 1;
    }
  }
  engine.StopAll();
  story->Close();
  return 0;
}
