// Arbitrary bytes as a leaderboard entry's downloaded replay, taken as the leaderboards
// menu takes a finished download: bytes of any size but one record's leave the replay
// record untouched and are refused; a whole record (the input laid over a zeroed one, its
// checksum made to hold when the first byte is odd so the checks behind it are reached) is
// taken exactly and answers 1 only when Verify accepts it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/framework/save_checksum.h"
#include "game/online/entry_replay_download.h"
#include "game/online/replay_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> before(ReplayData::kFileSize);
  static std::vector<uint8_t> record(ReplayData::kFileSize);
  ReplayData* replay = GetReplayData();
  std::memcpy(before.data(), replay->image, before.size());
  // A short input (second byte even) is taken as a download of its own size.
  if (size < 2 || (data[1] & 1) == 0) {
    if (size != ReplayData::kFileSize && GAME_TakeEntryReplay(data, uint32_t(size)) != 2) abort();
    if (size != ReplayData::kFileSize && std::memcmp(before.data(), replay->image, before.size()) != 0) abort();
    return 0;
  }
  const size_t n = size < record.size() ? size : record.size();
  std::memset(record.data(), 0, record.size());
  std::memcpy(record.data(), data, n);
  if (data[0] & 1) SaveDataChecksum(record.data(), ReplayData::kFileSize, 0);
  const int answer = GAME_TakeEntryReplay(record.data(), uint32_t(record.size()));
  if (std::memcmp(record.data(), replay->image, record.size()) != 0) abort();
  if (answer != (replay->Verify() ? 1 : 2)) abort();
  return 0;
}
