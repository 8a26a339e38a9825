// Attaches arbitrary bytes to an event engine (the first byte picks arcade, story or
// lesson), starts every event label it can find by trying the names of its lines'
// strings, and steps 120 frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/fatal_error.h"
#include "game/modes/story/event_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  VX_SetErrorLogWriting(0);
  GAME_CEventManager* events = GAME_CEventManager::GetInstance();
  GAME_CEventScriptBase* engine = events->engines[data[0] % 3];
  const std::vector<uint8_t> script(data + 1, data + size);  // exactly the input's size
  if (engine->AttachScript(script.data(), script.size())) {
    for (uint32_t id = 0; id < 64; ++id) engine->StartEvent(engine->GetString(id), id & 1);
    for (int frame = 0; frame < 120; ++frame) engine->StepAll();
  }
  engine->StopAll();
  return 0;
}
