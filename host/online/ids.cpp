/*
 * Ids are packed from bit fields by shifts and checked by taking the same fields apart, while
 * share handles come from libsodium's random source.
 */
#include "host/online/ids.h"

#include <sodium.h>

namespace host::online {

bool IsValidId(uint64_t id) {
  const uint32_t type = uint32_t(id >> 52) & 0xF;
  const uint32_t universe = uint32_t(id >> 56);
  const uint32_t instance = uint32_t(id >> 32) & 0xFFFFF;
  const uint32_t account = uint32_t(id);
  if (type == 0 || type >= 11 || universe < 1 || universe > 4) return false;
  if (type == 1 && (account == 0 || instance > 4)) return false;
  if (type == 7 && (account == 0 || instance != 0)) return false;
  if (type == 3 && account == 0) return false;
  return true;
}

// Account 5 gives 0x0110000100000005. Account 0 gives an id that IsValidId rejects.
UserId MakeUserId(uint32_t account) { return (1ull << 56) | (1ull << 52) | (1ull << 32) | account; }

LobbyId MakeLobbyId(uint32_t serial) { return (1ull << 56) | (8ull << 52) | serial; }

ShareHandle NewShareHandle() {
  if (sodium_init() < 0) return kInvalidShareHandle;
  ShareHandle h = 0;
  while (h == 0) {
    randombytes_buf(&h, sizeof h);
    // Clearing the top byte also rules out the all-ones invalid handle; a draw of 0 is repeated.
    h &= 0x00FFFFFFFFFFFFFFull;
  }
  return h;
}

}  // namespace host::online
