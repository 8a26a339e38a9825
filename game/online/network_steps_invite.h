// The steps that take the player into a room a friend's invitation points to:
// FriendMatch joins it from a running online session; the Invite chain signs in,
// synchronises the profile and builds the network UI like Start, UpdateInfo and CreateUI
// and then joins (InviteConnect, waiting while the room's match runs); InviteBreak and
// InviteSignChange take such a session down again.
#pragma once
#include <cstdint>

#include "game/online/network_steps_entry.h"

class GAME_CNetworkModeStep_FriendMatch : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;
};

class GAME_CNetworkModeStep_InviteStart : public GAME_CNetworkModeStep_Start {
 public:
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;
};

class GAME_CNetworkModeStep_InviteUpdateInfo : public GAME_CNetworkModeStep_UpdateInfo {
 public:
  int Phase2(uint32_t entry) override;
};

class GAME_CNetworkModeStep_InviteCreateUI : public GAME_CNetworkModeStep_CreateUI {
 public:
  int Phase2(uint32_t entry) override;
};

class GAME_CNetworkModeStep_InviteConnect : public GAME_CNetworkModeStep {
 public:
  // Frames between two joins while the invited room's match runs.
  static constexpr int32_t kRetryWait = 300;

  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  int32_t retryTimer = 0;
};

class GAME_CNetworkModeStep_InviteBreak : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }
};

class GAME_CNetworkModeStep_InviteSignChange : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t) override { return 1; }
  int Phase3(uint32_t) override { return 1; }
};
