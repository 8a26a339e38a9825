// Waiting for a turn in training, signed in on a hub on 127.0.0.1 so that the player
// counts as signed on: another training round starts without the room menu, going back
// leads to the room through ReturnRoom with the host's training mark cleared, and a room
// that is gone ends online play through Disconnect. No scene runs (the steps start none
// without a system manager).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_steps_room.h"
#include "game/online/network_ui.h"
#include "game/online/room_membership.h"
#include "game/online/session_room_view.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;
using W = GAME_CNetworkModeWork;
using State = GAME_CMemberState;

constexpr uint32_t kTrainAnotherRound = 68, kTrainBackToRoom = 69;

class TrainingWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(hubtest::StartHubAndSignIn(&hub_, "alba"));
    ASSERT_EQ(VX_NetPacketQueue::Get()->Init(0x20000, 0x20000, 0), 1);
    ASSERT_EQ(VX_NetPacketQueue::Get()->InitResend(7, 1024), 1);
    work = GAME_GetNetworkModeWork();
    *work = W();
    *GetNetworkUIState() = NetworkUIState();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    net = GAME_GetNetSequence();
    net->Reset();
    server = GAME_GetNetworkServer();
    server->ClearStates();
    server->SetRoomView(GAME_GetSessionRoomView());
    GAME_GetTextTable()->SetNetDefaults();
    MsgWindow_ResetAll();
  }
  void TearDown() override {
    MsgWindow_ResetAll();
    GAME_GetGameWork().GameMode = 0;
    server->SetRoomView(nullptr);
    server->roomSettings = GAME_CNetworkServer::RoomSettings();
    server->AbortAll();
    server->ClearStates();
    net->Reset();
    session->Reinitialise();
    *work = W();
    *GetNetworkUIState() = NetworkUIState();
    VX_NetPacketQueue::Free();
    host::online::ShutdownPlatform();
  }
  // This machine hosts a player-match room with one more member, and waits in training.
  void Training() {
    session->playerId = 0x2200000000ull;
    std::strcpy(session->name, "Host");
    server->roomSettings.ownSteamId = session->playerId;
    GAME_BuildHostRoom();
    GAME_JoinRequest r;
    r.playerId = r.steamId = 0x2200000001ull;
    std::strcpy(r.name, "M1");
    GAME_GetSessionRoomView()->AddMember(r, GAME_CServerRoomView::kFlagPlayerSeat, VX_NetAddress::FromId(r.playerId));
    work->matchKind = W::kPlayerRoomMatch;
    work->ChangeStep(W::kPlayerTrainingWait);
    work->stepChanged = 0;
    step.Enter();
    Run();
    Run();
    ASSERT_EQ(step.phase, 1u);
    ASSERT_TRUE(session->Self()->Has(State::kTrainingWait));
    ASSERT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeTraining));
  }
  void Run() {
    net->statusWord = 0;
    step.RunPhase();
  }

  hub::Hub hub_;
  W* work = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
  GAME_CNetworkServer* server = nullptr;
  GAME_CNetworkModeStep_PlayerTrainingWait step;
};

TEST_F(TrainingWaitTest, AnotherRoundStartsANewTrainingBattleWithoutTheRoomMenu) {
  Training();
  GetNetworkUIState()->inputLock = 1;
  work->PushEvent(23, -1, -1);  // not this step's: answered and ignored
  Run();
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0u);
  EXPECT_EQ(step.phase, 1u);
  work->PushEvent(kTrainAnotherRound, -1, -1);
  Run();
  EXPECT_EQ(step.phase, 2u);
  Run();
  EXPECT_EQ(work->exitRequest, 1u) << "the training battle is told to end";
  EXPECT_EQ(step.phase, 0u);
  Run();
  EXPECT_EQ(work->exitRequest, 0u);
  Run();
  EXPECT_EQ(step.phase, 1u);
  EXPECT_EQ(work->stepId, W::kPlayerTrainingWait);
  EXPECT_EQ(GAME_GetGameWork().GameMode, uint32_t(kModeTraining));
  EXPECT_TRUE(session->Self()->Has(State::kTrainingWait));
}

// The save's network side decides the training battle's sides as it does the ranked
// waiting battle's: 2 gives the local pad side 1, 0 and 1 side 0.
TEST_F(TrainingWaitTest, TheNetworkSideOfTheSavePlacesTheLocalPad) {
  for (const uint32_t networkSide : {2u, 0u, 1u}) {
    SCOPED_TRACE(networkSide);
    CSaveDataManager::GetSaveData()->SetU32(kSaveNetworkOption0, networkSide);
    GAME_GetGameWork().ControllingPad = 1;
    Training();
    const int side = networkSide == 2 ? 1 : 0;
    EXPECT_EQ(GAME_GetGameWork().CurrentSide, side);
    EXPECT_EQ(GAME_GetGameWork().PadOfSide[side], 1);
    EXPECT_EQ(GAME_GetGameWork().PadOfSide[side ^ 1], 0);
    TearDown();
    SetUp();
  }
}

TEST_F(TrainingWaitTest, BackToTheRoomClearsTheTrainingMarkAndRebuildsTheRoomMenu) {
  Training();
  work->PushEvent(kTrainBackToRoom, -1, -1);
  Run();
  EXPECT_EQ(step.phase, 2u);
  Run();
  EXPECT_EQ(work->stepId, W::kReturnRoom);
  EXPECT_FALSE(session->Self()->Has(State::kTrainingWait));
}

// The room gone while training (the player still signed on): the battle is left and
// online play ends through Disconnect.
TEST_F(TrainingWaitTest, ARoomGoneWhileTrainingEndsInDisconnect) {
  Training();
  session->ResetRoom();
  Run();
  EXPECT_EQ(work->battleFlags & (W::kMatchmakingStopped | W::kSignedOff), W::kMatchmakingStopped);
  EXPECT_EQ(step.phase, 3u);
  Run();
  EXPECT_EQ(work->exitRequest, 1u);
  EXPECT_EQ(work->stepId, W::kDisconnect);
}

}  // namespace
