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

 private:
  // The events every match style takes; true when the event was one of them.
  bool TakeSharedEvent();
  int TeamStyles();
};

// The room's common checks: 1 while the room is there; else 0 with the pending error set
// (removed by the host, host lost, room broken up).
int GAME_CheckPlayerRoom();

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

 private:
  int Phase4(uint32_t entry) override;
  int Phase5(uint32_t entry) override;
};
