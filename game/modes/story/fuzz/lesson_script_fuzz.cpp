// A lesson battle's outside data from arbitrary bytes: a u32 length of the lesson-script
// pack (file slot 114) and one of the player's sample pack, then that pack, the player's
// sample pack (slot 117) and the coach's (slot 118). The pack's first mission entries are
// attached in turn as a lesson battle attaches them; every event label the script's strings
// name is started and the lesson engine runs 600 frames; the demos its commands take must
// lie inside their packs.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kLessonScriptSlot = 114;
// A lesson pack's first missions (a lesson's next mission attaches the next entry).
constexpr uint32_t kMissionsTried = 2;

uint32_t ReadLength(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= size) std::memcpy(&v, data + at, 4);
  return v;
}

void Fill(uint32_t slot, const uint8_t* data, size_t size) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->Free(slot);
  if (size == 0 || !slots->Store(slot, uint32_t(size))) return;
  std::memcpy(slots->GetBuffer(slot), data, size);
}

// A demo the commands took must be a whole range of its slot's buffer.
void CheckDemo(const GAME_CMissionModeInfo::Demo& demo, uint32_t slot) {
  if (!demo.data) return;
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint8_t* begin = slots->GetBuffer(slot);
  if (!begin || demo.data < begin || demo.data + demo.size > begin + slots->GetSize(slot)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  VX_SetErrorLogWriting(0);
  const uint8_t* rest = data + 8;
  size_t left = size - 8;
  const size_t packSize = ReadLength(data, size, 0) % (left + 1);
  Fill(kLessonScriptSlot, rest, packSize);
  rest += packSize, left -= packSize;
  const size_t playerSize = ReadLength(data, size, 4) % (left + 1);
  Fill(117, rest, playerSize);
  Fill(118, rest + playerSize, left - playerSize);

  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  GAME_CEventScriptBase& engine = GAME_CEventManager::GetInstance()->lessonEngine;
  for (uint32_t entry = 0; entry < kMissionsTried; ++entry) {
    *mission = GAME_CMissionModeInfo();
    AttachLessonScriptEntry(entry);
    if (engine.HasScript()) {
      for (uint32_t id = 0; id < 64; ++id) engine.StartEvent(engine.GetString(id), id & 1);
      for (int frame = 0; frame < 600; ++frame) engine.StepAll();
    }
    engine.StopAll();
    CheckDemo(mission->playerDemo, 117);
    CheckDemo(mission->coachDemo, 118);
  }
  return 0;
}
