/*
 * Moves a profile pair through its fetch, one step a call, and builds and takes the message that
 * carries a block between machines. All pairs share one static staging record, whose pair pointer
 * marks the read in flight; other requested pairs wait until it is null. Stored data passes
 * through the staging block and enters a pair only when TakeReceived accepts it. A peer's answer
 * can overtake the read, which is then forgotten.
 */
#include "game/online/profile_transfer.h"

#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "game/online/online_storage_transfer.h"

namespace {

// The one read in flight: its pair (compared, never followed once reset) and the block
// the storage task writes.
struct Staging {
  const GAME_CProfilePair* pair = nullptr;
  uint8_t block[GAME_CPlayerProfile::kSize] = {};
  uint32_t bytesRead = 0;
};
Staging& Read() {
  static Staging staging;
  return staging;
}

bool SameKey(const GAME_CProfileKey& a, const GAME_CProfileKey& b) {
  return a.playerId == b.playerId && std::strncmp(a.name, b.name, sizeof a.name) == 0;
}

bool Finished(uint32_t state) {
  return state == GAME_CProfileTransfer::kValid || state == GAME_CProfileTransfer::kFailed ||
         state == GAME_CProfileTransfer::kReceived;
}

}  // namespace

int GAME_StepProfileFetch(GAME_CProfilePair* pair, int64_t now) {
  GAME_CProfileTransfer& t = pair->transfer;
  Staging& staging = Read();
  GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
  VX_CUserManagedStorage* user = storage->GetUserStorage();
  if (t.state == GAME_CProfileTransfer::kRequested) {
    if (staging.pair != nullptr) return -100;  // another pair's read runs
    uint32_t request[GAME_COnlineStorageTransfer::kRequestWords] = {};
    storage->BuildUserRequest(request, GAME_COnlineStorageTransfer::kFileCard, t.own, t.key.playerId, t.handle, 0);
    // A read that ends without data must not find the size of an earlier one, or the old staging
    // block could pass as this pair's.
    staging.bytesRead = 0;
    // An answer other than 0 leaves the pair requested, so the next step tries again.
    if (user->Read(request, staging.block, GAME_CPlayerProfile::kSize, &staging.bytesRead) == 0) {
      staging.pair = pair;
      t.state = GAME_CProfileTransfer::kTransferring;
    }
    return -100;
  }
  if (t.state != GAME_CProfileTransfer::kTransferring) return -1;
  if (staging.pair != pair) {
    // Its read was forgotten: ask again.
    t.state = GAME_CProfileTransfer::kRequested;
    return -100;
  }
  // Any answer but -100 ends the read; success is judged below by the byte count and the block's
  // own checks.
  if (user->Poll(staging.block) == -100) return -100;
  staging.pair = nullptr;
  t.bytesRead = staging.bytesRead;
  if (t.bytesRead >= GAME_CPlayerProfile::kSize && pair->block.TakeReceived(staging.block)) {
    t.state = GAME_CProfileTransfer::kValid;
  } else {
    // A failed fetch still leaves a valid, empty block, which reads as level 1.
    pair->block.MakeFresh(now);
    t.state = GAME_CProfileTransfer::kFailed;
  }
  return 0;
}

int GAME_StartProfileFetch(GAME_CProfilePair* pair, const GAME_CProfileKey& key, bool own, uint64_t handle,
                           int64_t now) {
  GAME_CProfileTransfer& t = pair->transfer;
  // Steps what is under way before looking at the key, so a new key waits for the running fetch.
  // From idle, the first call only records the request, the second tries to start the read and a
  // later one polls it.
  const int step = GAME_StepProfileFetch(pair, now);
  if (step == -100) return -100;
  if (step == 0) return 0;
  // A failed result counts as finished too, so repeated calls with the same key do not fetch it
  // again.
  if (Finished(t.state) && SameKey(t.key, key)) return 0;
  t.key = key;
  // Cuts a name that fills all 20 bytes to 19. Callers must pass it terminated, or SameKey would
  // find a difference on later calls and the fetch would start over.
  t.key.name[sizeof t.key.name - 1] = 0;
  t.own = own;
  t.handle = handle;
  t.state = GAME_CProfileTransfer::kRequested;
  return -100;
}

int GAME_GetProfileTransferState(const GAME_CProfilePair& pair) {
  switch (pair.transfer.state) {
    case GAME_CProfileTransfer::kValid:
    case GAME_CProfileTransfer::kReceived:
      return 0;
    case GAME_CProfileTransfer::kFailed:
      return 100;
    default:
      return -100;
  }
}

void GAME_ResetProfilePair(GAME_CProfilePair* pair) {
  if (Read().pair == pair) Read().pair = nullptr;
  *pair = GAME_CProfilePair();
}

int GAME_TakeOverProfile(GAME_CProfilePair* own, const GAME_CProfilePair& given) {
  // Equal keys stop the copy even if the given block has changed since. The given pair's state is
  // not tested, so the caller must know that its block is usable.
  if (SameKey(own->transfer.key, given.transfer.key)) return 0;
  own->transfer.key = given.transfer.key;
  own->block = given.block;
  own->transfer.state = GAME_CProfileTransfer::kReceived;
  return 1;
}

int GAME_IsPairLowCompletion(const GAME_CProfilePair& pair) {
  return GAME_GetProfileTransferState(pair) == 0 ? pair.block.IsLowCompletion() : 0;
}

void GAME_WriteProfileAnswer(const GAME_CPlayerProfile& own, uint8_t out[GAME_kProfileAnswerSize]) {
  std::memset(out, 0, GAME_kProfileAnswerSize);
  // The size, 1032 or 0x0408, goes low byte first: 0x08, then 0x04.
  out[0] = uint8_t(GAME_kProfileAnswerSize), out[1] = uint8_t(GAME_kProfileAnswerSize >> 8);
  out[2] = 0x33;
  GAME_CPlayerProfile stamped = own;
  stamped.UpdateChecksum();
  std::memcpy(out + 8, stamped.bytes, GAME_CPlayerProfile::kSize);
}

int GAME_TakeProfileAnswer(GAME_CProfilePair* pair, const uint8_t* message, uint32_t size) {
  if (size != GAME_kProfileAnswerSize || VX_NetMessageSize(message) != size || VX_NetMessageType(message) != 0x33)
    return 0;
  const uint32_t state = pair->transfer.state;
  if (state != GAME_CProfileTransfer::kRequested && state != GAME_CProfileTransfer::kTransferring) return 0;
  // Taken before the state changes, so a refused block leaves the fetch going.
  if (!pair->block.TakeReceived(message + 8)) return 0;
  // Frees the staging record for other pairs; once the state is received, no step of this pair
  // would do it.
  if (Read().pair == pair) Read().pair = nullptr;
  pair->transfer.state = GAME_CProfileTransfer::kReceived;
  return 1;
}
