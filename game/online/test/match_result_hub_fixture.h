// The result screen after a ranked match on its real online work, against a hub on
// 127.0.0.1 signed in as "alba": this machine hosts and fought side 0 against "bram" and
// won. Each frame runs as the program runs it: the platform's callbacks, the receive
// step's board reader and writer, then the screen. A test may leave boards off the hub or
// shrink its storage so that operations fail.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"
#include "game/online/match_result_scene.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/ranking.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_platform.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/replay_data.h"
#include "host/online/hub/hub.h"
#include "host/online/hub/hub_definitions.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"
#include "tools/kit/hub_definitions.h"

namespace result_hub {

namespace online = host::online;

class ResultHubTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kUploadKey = 11;
  static constexpr int kFrameLimit = 20000;

  void SetUp() override {
    previousManager_ = VX_GetSystemManager();
    manager_.menuKey[0] = &pad_;
    VX_SetSystemManager(&manager_);
    GAME_GetGameWork().CurrentSide = 0;
  }
  void TearDown() override {
    VXSTEAM_CRankingThreadManager::Get()->Stop();
    online::ShutdownPlatform();
    hub_.Stop();
    VX_SetSystemManager(previousManager_);
    GAME_GetGameWork().TopModeLock = 0;
    GAME_GetNetworkServer()->Initialise();
    GAME_GetNetSequence()->Reset();
    MsgWindow_ResetAll();
    GAME_GetNetworkSession()->Reinitialise();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GetOnlineStorageTransfer()->titleStorage = 0;
    GetReplayData()->Reset();
  }

  // The hub with every board of the game but `missing`, storage of `quota` bytes; the
  // game signed in with its reader, writer and task threads.
  void StartHub(const std::vector<std::string>& missing = {}, uint64_t quota = 8u << 20) {
    const std::string dir = std::string("result-hub-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    online::hub::HubOptions o = hubtest::TestHubOptions(dir);
    o.quotaBytes = quota;
    std::string error;
    ASSERT_TRUE(online::hub::ParseDefinitions(kit::HubDefinitionsText(), &o.definitions, &error)) << error;
    for (auto* names : {&o.definitions.boards, &o.definitions.linkedBoards})
      for (const std::string& name : missing) names->erase(std::remove(names->begin(), names->end(), name), names->end());
    ASSERT_TRUE(hub_.Start(o, &error)) << error;
    const std::string address = "127.0.0.1:" + std::to_string(hub_.Port());
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    setenv("KS_ONLINE", "lan", 1);
    setenv("KS_HUB", address.c_str(), 1);
    setenv("KS_ONLINE_USER", "alba", 1);
    ASSERT_EQ(online::StartPlatform(), 1);
    ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
    GAME_InitRanking();
  }

  // The finished ranked match: alba (member 0, the host, side 0) beat bram (member 1).
  static void MakeFinishedMatch() {
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    session->Reinitialise();
    GAME_CRoomBlock& room = session->room;
    room.state = GAME_CRoomBlock::kInRoom;
    const char* names[2] = {"alba", "bram"};
    for (int m = 0; m < 2; ++m) {
      room.members[m].presence = GAME_CMemberRecord::kPresent;
      std::snprintf(room.members[m].profile.name, sizeof room.members[m].profile.name, "%s", names[m]);
      room.profiles[m].block.MakeFresh(1600000000);
    }
    room.host = 0, room.self = 0;
    room.fighter[0] = 0, room.fighter[1] = 1;
    room.settings.roomFlags = 1;  // ranked
    session->match.choice.side[0].character = 4;
    session->match.choice.side[1].character = 11;
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_GetNetworkModeWork()->SetLastWinner(0);
    MsgWindow_ResetAll();
    // A recorded round to send: the first frames of side 0's inputs.
    ReplayData* replay = GetReplayData();
    replay->Reset();
    for (uint32_t f = 0; f < 600; ++f) {
      const uint16_t input = uint16_t(f % 7 == 0 ? 0x16 : 6);
      std::memcpy(replay->image + ReplayData::kRoundBlocksOffset + ReplayData::kInputsOffset + 2 * f, &input, 2);
    }
    const uint32_t frames = 600, fighters[2] = {4, 11};
    for (uint32_t side = 0; side < 2; ++side)
      std::memcpy(replay->image + ReplayData::kSidesOffset + side * ReplayData::kSideSize + ReplayData::kSideFighter,
                  &fighters[side], 4);
    std::memcpy(replay->image + ReplayData::kRoundBlocksOffset + ReplayData::kFrameCountOffset, &frames, 4);
  }

  // One frame as the program runs it: the platform's callbacks and the receive step's
  // board reader and writer, then the screen with the pad's keys of this frame.
  void Frame(uint32_t held = 0) {
    pad_.held = held;
    pad_.UpdateHistory();
    online::RunCallbacks();
    VX_CRankingReader::Get()->Step();
    VX_CRankingWriter::Get()->Step();
    Scene().Step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }

  // Runs the screen to its end: the upload is chosen once the countdown runs (when
  // `upload`) and the save question answered No. Answers the frames it took, or -1.
  int RunToEnd(bool upload, const std::function<void()>& afterBuild = {}) {
    Scene().Build();
    if (afterBuild) afterBuild();
    const uint32_t phase = Scene().phase;
    bool pressed = false;
    for (int n = 0; n < kFrameLimit; ++n) {
      if (Scene().phase != phase) return n;
      uint32_t held = 0;
      if (upload && !pressed && Scene().state == SCENE_CMatchResult::kCountdown && Scene().countdown < 1150) {
        held = GAME_GetButtonMask(kUploadKey, 0);
        pressed = true;
      }
      if (Scene().state == SCENE_CMatchResult::kAskSave && MsgWindow_IsOpen(GetMessageWindow(0))) GetMessageWindow(0)->Answer(2);
      Frame(held);
    }
    return -1;
  }

  // The player's own entry of board `number`, read from the hub (rank 0 when none).
  RankingEntry Own(int32_t number) {
    VXSTEAM_CRankingReader reader;
    RankingReadRequest request;
    request.board = number;
    request.details.flags = RankingReadDetails::kOwnEntry;
    RankingEntry entry{};
    if (reader.Read(request) != 0) return entry;
    RankingReadHead head{};
    for (int i = 0; i < kFrameLimit; ++i) {
      online::RunCallbacks();
      reader.Step();
      if (reader.GetResult(&entry, 1, &head) != ranking::kBusy) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return entry;
  }

  online::hub::Hub hub_;
  // A new screen in place of the last one.
  SCENE_CMatchResult& NewScene() {
    scene_ = std::make_unique<SCENE_CMatchResult>();
    return *scene_;
  }
  SCENE_CMatchResult& Scene() { return *scene_; }

  std::unique_ptr<SCENE_CMatchResult> scene_ = std::make_unique<SCENE_CMatchResult>();
  MaskKeys pad_;
  VX_SystemManager manager_;
  VX_SystemManager* previousManager_ = nullptr;
};

}  // namespace result_hub
