#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"

// A fuzzed save with a valid header and checksum, so that the accessors meet its values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  CSaveDataBlock& io = m->IoBlock();
  std::memset(io.bytes, 0, kSaveBlockSize);
  // The input is spread over the block so that short inputs reach every region.
  for (size_t i = 0; i < size; ++i) io.bytes[(i * 7919) % kSaveBlockSize] = data[i];
  if (size && (data[0] & 1)) {
    io.SetU32(kSaveSize, kSaveBlockSize);
    io.SetU32(kSaveVersionField, 7000 + data[0]);
    SaveDataChecksum(io.bytes, kSaveBlockSize, 0);
  }
  if (!m->ApplyLoadedSave()) return 0;
  m->ValidateOptions();
  volatile int sink = GAME_GetVersusRoundTime() + GAME_GetArcadeRounds() + GAME_GetLanguageIndex();
  sink = sink + GAME_GetLanguageCodeCurrent()[0] + GAME_GetVoiceFolder(0)[0];
  char date[32];
  for (int n = -1; n <= 6; ++n) {
    sink = sink + m->GetStorySlotValue(n) + m->GetStorySlotName(n)[0];
    m->GetStorySlotDate(n, date, sizeof date);
  }
  for (int i = 0; i < 43; ++i) sink = sink + m->GetProgressPercent(i);
  for (int i = 0; i < 32; ++i) sink = sink + GAME_IsSystemVoiceAvailable(i) + GAME_IsCharacterSelectableAndUnlocked(i);
  GAME_GetGameEnv()->SelectForScene();
  sink = sink + m->GetLevel() + m->TestKeyBits(3, 1);
  return 0;
}
