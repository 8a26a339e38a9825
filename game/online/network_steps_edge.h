// The steps at the edges of online play: RankingBoard shows the leaderboards until the
// player leaves them, End closes online play and returns to the main menu, Disconnect
// takes over when the platform user signs off (one object for the ids 31 to 33), and
// AdhocTopMenu is the local-network variant's top menu (player matches only).
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

class GAME_CNetworkModeStep_RankingBoard : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_End : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
  uint32_t serverDone = 0;
  uint32_t uiClosed = 0;
};

class GAME_CNetworkModeStep_Disconnect : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t) override { return 1; }
  int Phase3(uint32_t entry) override;
};

class GAME_CNetworkModeStep_AdhocTopMenu : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};
