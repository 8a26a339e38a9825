// The player-match steps before a room: PlayerTop routes the player-match menu,
// PlayerQuick and PlayerCustom search for rooms, PlayerCreate creates one and
// PlayerRoomSelect shows the rooms found and joins the chosen one.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

class GAME_CNetworkModeStep_PlayerTop : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_PlayerQuick : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_PlayerCustom : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_PlayerCreate : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t createState = 0;  // 0 waiting for the menu, 1 name check, 2 creating
};

class GAME_CNetworkModeStep_PlayerRoomSelect : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t listState = 0;  // 0 idle, 1 searching, 2 list shown, 3 joining
  int32_t refreshTimer = 0;
  uint32_t joinState = 0;  // 0, 1 joining, 4 waiting to retry
  int32_t chosenResult = 0;
  uint32_t seatKind = 0;  // event of the last join: 14 player, 15 spectator
  int32_t retryTimer = 0;
};
