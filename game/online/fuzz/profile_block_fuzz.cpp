// Arbitrary bytes as the payload of a profile message (0x30: the block at +8 of 1,056
// bytes; 0x33: at +8 of 1,032): a block is taken only when it verifies, and every value
// read from a taken block stays within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/online/player_levels.h"
#include "game/online/player_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t message[1056] = {};
  std::memcpy(message, data, size < sizeof message ? size : sizeof message);
  GAME_CPlayerProfile held;
  held.MakeFresh(0);
  if (!held.TakeReceived(message + 8)) {
    GAME_CPlayerProfile fresh;
    fresh.MakeFresh(0);
    if (std::memcmp(held.bytes, fresh.bytes, sizeof held.bytes) != 0) abort();
    return 0;
  }
  if (!held.Verify()) abort();
  if (held.GetPoints() > GAME_kPointCap) abort();
  if (held.GetIncompleteGames() < 0 || held.GetIncompleteGames() > 999999999) abort();
  for (int f = 0; f < GAME_CPlayerProfile::kFighters; ++f) {
    const int32_t psr = held.GetCharacterPSR(f);
    if (psr < 0 || psr > 999) abort();
    if (held.GetRankedPlayed(f) < 0 || held.GetRankedWins(f) < 0 || held.GetPlayerMatchPlayed(f) < 0) abort();
  }
  const int level = held.GetLevel();
  if (level < 1 || level > 100) abort();
  held.IsLowCompletion();
  return 0;
}
