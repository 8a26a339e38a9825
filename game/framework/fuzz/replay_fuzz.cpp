#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/online/replay_data.h"

// A fuzzed replay file as the load leaves it, and a list entry naming it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GAME_CReplayData* replay = GetReplayData();
  replay->Reset();
  size_t n = size < GAME_CReplayData::kFileSize ? size : GAME_CReplayData::kFileSize;
  std::memcpy(replay->image, data, n);
  if (n >= 1 && (data[0] & 1)) SaveDataChecksum(replay->Header(), GAME_CReplayData::kHeaderSize, 0);
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  int32_t index = n >= 2 ? static_cast<int8_t>(data[1]) : 0;
  if (uint8_t* header = m->GetReplayHeader(index)) std::memcpy(header, replay->Header(), GAME_CReplayData::kHeaderSize);
  GAME_TakeLoadedReplay(index);
  volatile int sink = m->CountReplays() + m->IsReplayPresent(index) + m->GetReplayName(index)[0];
  (void)sink;
  return 0;
}
