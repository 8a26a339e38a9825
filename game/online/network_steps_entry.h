// The steps that bring online play up and back to a menu: Start signs in, UpdateInfo
// synchronises the online profile with the save data, CreateUI brings up the network UI
// scene (the four Return steps rebuild it after a battle and go back to their menu), and
// Topmenu routes the network top menu's choices.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

class GAME_CNetworkModeStep_Start : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;
};

class GAME_CNetworkModeStep_UpdateInfo : public GAME_CNetworkModeStep {
 public:
  // The profile synchronisation's states.
  enum SyncState : uint32_t {
    kDownload = 1,
    kUploadNew = 2,
    kAskCreate = 3,
    kAskRetry = 4,
    kAskRecreate = 5,
    kAskRestore = 6,
    kAskReturn = 7,
    kComparePoints = 8,
    kUploadUpdated = 9,
    kRegister = 10,
    kFailed = 11,
    kDone = 12,
    kGivenUp = 13,
  };
  // Frames a profile download or upload may take.
  static constexpr int32_t kTransferLimit = 3000;

  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;
  // One frame of the synchronisation; a state's first frame is the one in which it
  // differs from the state of the frame before.
  void StepSync();

  uint32_t waitingForStorage = 0;
  uint32_t syncState = kDownload;
  uint32_t previousSyncState = 0;
  int32_t counter = 0;

 private:
  void Download(bool entering);
  void Upload(bool entering);
  void Ask(bool entering);
  void ComparePoints();
  // A transfer's frame count: false on its first frame (it only starts) and once it has
  // run out (the state is then kFailed).
  bool CountDown(bool entering);
};

class GAME_CNetworkModeStep_CreateUI : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};

class GAME_CNetworkModeStep_ReturnRoom : public GAME_CNetworkModeStep_CreateUI {
 public:
  int Phase2(uint32_t entry) override;
};

class GAME_CNetworkModeStep_ReturnPlayerTop : public GAME_CNetworkModeStep_CreateUI {
 public:
  int Phase2(uint32_t entry) override;
  // AdhocTopMenu in local mode, else PlayerTop (PlayerRoomSelect backs out the same way).
  static void BackToPlayerTop();
};

class GAME_CNetworkModeStep_ReturnRankTop : public GAME_CNetworkModeStep_CreateUI {
 public:
  int Phase2(uint32_t entry) override;
};

class GAME_CNetworkModeStep_ReturnRankRoom : public GAME_CNetworkModeStep_CreateUI {
 public:
  int Phase2(uint32_t entry) override;
};

class GAME_CNetworkModeStep_Topmenu : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t) override { return 1; }

  GAME_CNetworkUIEvent event;
};
