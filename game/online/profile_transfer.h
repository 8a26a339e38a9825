// Fetching a player's profile block from online user storage: the own card, or another
// member's by the share handle its lobby published. A pair is a transfer record with its
// 1,024-byte block; each frame one fetch step moves a pair on (requested, transferring,
// then valid, failed with a fresh block, or received whole from another machine). Only
// one read runs at a time, into a staging block of its own, so a pair's block changes
// only when a finished read verifies. Main thread.
#pragma once
#include <cstdint>

#include "game/online/player_profile.h"

// Whose profile: a player id and the name it goes by.
struct GAME_CProfileKey {
  uint64_t playerId = 0;
  char name[20] = {};
};

struct GAME_CProfileTransfer {
  enum : uint32_t { kIdle = 0, kRequested = 1, kTransferring = 2, kValid = 3, kFailed = 4, kReceived = 5 };
  GAME_CProfileKey key;
  uint32_t state = kIdle;
  uint32_t bytesRead = 0;
  // Whose storage: this machine's own, or the owner's shared card.
  bool own = false;
  uint64_t handle = 0;
};

struct GAME_CProfilePair {
  GAME_CProfileTransfer transfer;
  GAME_CPlayerProfile block;
};

constexpr uint32_t GAME_kProfileAnswerSize = 1032;

// One step of a pair's fetch: −100 pending, 0 finished this step, −1 not fetching.
int GAME_StepProfileFetch(GAME_CProfilePair* pair, int64_t now);
// Starts (or continues) fetching the key's profile: own storage, or the owner's card by
// handle. 0 when the pair holds a finished result for that player, else −100.
int GAME_StartProfileFetch(GAME_CProfilePair* pair, const GAME_CProfileKey& key, bool own, uint64_t handle,
                           int64_t now);
// 0 for a valid or received block, 100 for a failed fetch, −100 otherwise.
int GAME_GetProfileTransferState(const GAME_CProfilePair& pair);
// Empties the pair; a read it had running is forgotten.
void GAME_ResetProfilePair(GAME_CProfilePair* pair);
// The own pair takes the given one when it names another player or name; 1 when it copied.
int GAME_TakeOverProfile(GAME_CProfilePair* own, const GAME_CProfilePair& given);
// The low-completion test of a pair's block, 0 unless the block is valid or received.
int GAME_IsPairLowCompletion(const GAME_CProfilePair& pair);

// The answer to a profile request (0x33): the own block with fresh checksums.
void GAME_WriteProfileAnswer(const GAME_CPlayerProfile& own, uint8_t out[GAME_kProfileAnswerSize]);
// A pair still fetching takes an answer's block when it verifies (state received); 1 taken.
int GAME_TakeProfileAnswer(GAME_CProfilePair* pair, const uint8_t* message, uint32_t size);
