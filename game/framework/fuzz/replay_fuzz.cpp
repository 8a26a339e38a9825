// A fuzzed replay file as the load leaves it, and a list entry naming it. Only the head of
// the file up to the end of its header is read here, so only that much of the input is
// used, laid over a freshly reset record.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/online/replay_data.h"

namespace {

constexpr size_t kHead = ReplayData::kHeaderOffset + ReplayData::kHeaderSize;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplayData* replay = GetReplayData();
  static uint8_t fresh[kHead];
  static const bool made = [&] {
    replay->Reset();
    std::memcpy(fresh, replay->image, kHead);
    return true;
  }();
  (void)made;
  std::memcpy(replay->image, fresh, kHead);
  std::memset(replay->listHeader, 0, sizeof replay->listHeader);
  replay->playbackState = 0;
  size_t n = size < kHead ? size : kHead;
  std::memcpy(replay->image, data, n);
  if (n >= 1 && (data[0] & 1)) SaveDataChecksum(replay->Header(), ReplayData::kHeaderSize, 0);
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  int32_t index = n >= 2 ? static_cast<int8_t>(data[1]) : 0;
  if (uint8_t* header = m->GetReplayHeader(index)) std::memcpy(header, replay->Header(), ReplayData::kHeaderSize);
  GAME_TakeLoadedReplay(index);
  volatile int sink = m->CountReplays() + m->IsReplayPresent(index) + m->GetReplayName(index)[0];
  (void)sink;
  return 0;
}
