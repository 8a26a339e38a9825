// The ranked-matchmaking steps: RankCharaSelect (the quick fighter choice), RankTop (the
// ranked top menu), RankQuick (search, or host and wait, with a rating window that widens
// over time) and RankBattleWait (the same matchmaking in the background of a local
// battle). A match found leads to the ranked room (network_steps_ranked_room.h).
#pragma once
#include <cstdint>

#include "game/framework/game_work.h"
#include "game/online/network_step.h"
#include "game/online/ranked_search.h"

class GAME_CNetworkModeStep_RankCharaSelect : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_RankTop : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};

// What the quick search and the waiting battle share: the search state and one frame of
// matchmaking, and taking the own room down again.
class GAME_CNetworkModeStep_RankSearchBase : public GAME_CNetworkModeStep {
 public:
  GAME_CNetworkUIEvent event;
  GAME_CRankedSearch search;

 protected:
  enum Outcome { kGoingOn, kMatched, kFailed, kCancelled };
  // One frame: the server's results of this frame taken, then (while `active`) the next
  // operation started. `quiet` is the waiting battle's way: a failure starts the search
  // over instead of ending it, and a match found while not active is given up again.
  Outcome Matchmake(bool quiet, bool active);
  // One frame of taking down the own room (and a joined room when a join was under way):
  // true once none is left.
  bool Unwind();

 private:
  Outcome Fail(bool quiet, uint32_t error);
  // A room could not be closed: the search shows it, the waiting battle stops matchmaking.
  Outcome CloseFailed(bool quiet);
  void ResetQuietly();
  void ClearStates();
  Outcome Choose(bool quiet);
};

class GAME_CNetworkModeStep_RankQuick : public GAME_CNetworkModeStep_RankSearchBase {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

 private:
  int Phase4(uint32_t entry) override;
};

class GAME_CNetworkModeStep_RankBattleWait : public GAME_CNetworkModeStep_RankSearchBase {
 public:
  // Frames before the first search: training, and a versus battle against the computer.
  static constexpr int32_t kTrainingDelayMin = 600, kTrainingDelayMax = 900;
  static constexpr int32_t kVersusDelayMin = 1800, kVersusDelayMax = 5400;
  // Global parameter that makes the first search start at once.
  static constexpr int kNoDelayParameter = 304;

  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  // The battle slots as the waiting battle left them, for the VS information shortcut.
  GAME_CBattleSlot savedSlots[2];

 private:
  int Phase4(uint32_t entry) override;
  void StartWaitingBattle();
};
