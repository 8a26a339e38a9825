// The network sequencer as the battle sees it: the catch-up and frame-pending words of the
// lock-step input, and the synchronisation before a network fight (storage exchange,
// battle start, sync steps, round state, ready message). A stand-in until online play
// exists: each exchange is done at once and a step counts as reached up to `reachedStep`.
#pragma once
#include <cstdint>

#include "game/online/network_mode.h"

class GAME_CNetSequence {
 public:
  static constexpr uint32_t kSpectator = 0x40;

  int StepStorageExchange() { return 1; }
  // Only below step 11: raises the local step to 11 and answers 1.
  int SendBattleStart(uint32_t) { return RaiseToBattleStart(); }
  void SendSpectatorReady() { RaiseToBattleStart(); }
  int IsSyncStepReached(uint32_t step) const { return reachedStep >= step ? 1 : 0; }
  void WatchSync() {}
  void SendStartToPlayers() {}
  void StartRoundSync(int32_t, int32_t) {}
  void SetRoundState(int32_t, const int32_t* wins, const int32_t* marksLeft, const int32_t* marksAvailable,
                     uint32_t flags) {
    for (int side = 0; side < 2; ++side)
      roundWins[side] = wins[side], marksLeftOf[side] = marksLeft[side], marksAvailableOf[side] = marksAvailable[side];
    roundFlags = flags;
  }
  void SendReady() { readySent = 1; }
  static int IsHealthCarriedOver() {
    const GAME_CNetworkSession* s = GAME_GetNetworkSession();
    return s && (s->flagWord & 0x2) && s->carryOverOption == 2;
  }
  static int IsLocalSpectator() {
    const GAME_CNetworkSession* s = GAME_GetNetworkSession();
    return s && (s->localMemberFlags & kSpectator);
  }

  uint32_t catchUpRequest = 0;  // 1 or 2: further undrawn battle steps this frame
  uint32_t framePending = 0;
  uint32_t localStep = 0;
  uint32_t reachedStep = 0;
  uint32_t readySent = 0;
  int32_t roundWins[2] = {}, marksLeftOf[2] = {}, marksAvailableOf[2] = {};
  uint32_t roundFlags = 0;

 private:
  int RaiseToBattleStart() {
    if (localStep >= 11) return 0;
    localStep = 11;
    return 1;
  }
};

inline GAME_CNetSequence* GAME_GetNetSequence() {
  static GAME_CNetSequence sequence;
  return &sequence;
}

inline int GAME_IsNetworkSessionOpen() {
  const GAME_CNetworkSession* s = GAME_GetNetworkSession();
  return s && s->open;
}
