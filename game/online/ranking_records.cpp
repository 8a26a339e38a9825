/*
 * Converts between the platform's 32-bit scores and detail words and the 64-bit values of the
 * ranking records, keeping no state.
 */
#include "game/online/ranking_platform.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace online = host::online;

namespace ranking {

// A total of 3,000,000,000 is sent as 2,147,483,647.
int32_t UploadScore(int64_t score) { return int32_t(std::min<int64_t>(score, INT32_MAX)); }

void ToResultRecord(const online::BoardEntry& from, RankingEntry* to) {
  std::memset(to, 0, sizeof *to);
  const size_t n = std::min(from.name.size(), std::size(to->name) - 1);
  for (size_t i = 0; i < n; ++i) to->name[i] = char16_t(uint8_t(from.name[i]));
  to->globalRank = from.globalRank;
  to->columns[0] = {3, 0, from.score};
  for (uint32_t k = 0; k < 3; ++k) {
    // The unsigned casts stop a negative low word from spreading sign bits into the high half.
    const uint64_t low = uint32_t(from.details[2 * k]), high = uint32_t(from.details[2 * k + 1]);
    to->columns[1 + k] = {3, 0, int64_t(low | high << 32)};
  }
  to->columns[4] = {4, 0, 0};
  to->userId = from.user;
  to->fileHandle = from.file;
}

}  // namespace ranking
