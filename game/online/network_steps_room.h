// The player-room steps: PlayerRoom runs the room's menu and starts its matches,
// PlayerTrainingWait trains while a turn is waited for, PlayerMatchBattle fights or
// watches a match of the room.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

class GAME_CNetworkModeStep_PlayerRoom : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;  // argument 1 is a member index for member events
};

class GAME_CNetworkModeStep_PlayerTrainingWait : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t anotherRound = 0;
};

class GAME_CNetworkModeStep_PlayerMatchBattle : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t waitingForDroppedMember = 0;
};
