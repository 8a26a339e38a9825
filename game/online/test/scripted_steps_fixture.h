// Network steps driven frame by frame on a scripted server: the sequencer's status word is
// set as the network server's results would set it. Without a platform every server start
// is refused, which is how the start failures are reached. Derive a test fixture from
// ScriptedStepsTest; Start enters a step, Run plays one frame with that frame's status bits.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "game/online/session_room_view.h"
#include "game/framework/game_env.h"

class ScriptedStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(VX_NetPacketQueue::Get()->Init(0x20000, 0x20000, 0));
    ASSERT_TRUE(VX_NetPacketQueue::Get()->InitResend(7, 1024));
    work = GAME_GetNetworkModeWork();
    *work = GAME_CNetworkModeWork();
    *GetNetworkUIState() = NetworkUIState();
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    net = GAME_GetNetSequence();
    net->Reset();
    server = GAME_GetNetworkServer();
    server->Initialise();
    server->ClearResults();
    server->lastReason = 0;
    server->noticesEnabled = 1;
    server->SetRoomView(GAME_GetSessionRoomView());
    GAME_GetTextTable()->SetNetDefaults();
    MsgWindow_ResetAll();
    VXSTEAM_CNetworker::Get()->localMode = 0;
  }
  void TearDown() override {
    MsgWindow_ResetAll();
    server->SetRoomView(nullptr);
    server->roomSettings = GAME_CNetworkServer::RoomSettings();
    server->Initialise();
    net->Reset();
    session->Reinitialise();
    *work = GAME_CNetworkModeWork();
    *GetNetworkUIState() = NetworkUIState();
    GAME_GetGameWork().GameMode = 0;
    VXSTEAM_CNetworker::Get()->localMode = 0;
    VX_NetPacketQueue::Free();
  }
  // One frame of the step with this frame's status bits.
  void Run(GAME_CNetworkModeStep& step, uint64_t status = 0) {
    net->statusWord = status;
    step.RunPhase();
  }
  void Start(GAME_CNetworkModeStep& step, uint32_t id) {
    work->ChangeStep(id);
    work->stepChanged = 0;
    step.Enter();
  }
  // The pending error's window is open; the player answers it.
  void AnswerError() {
    ASSERT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
    GetMessageWindow(0)->Answer(1);
  }

  GAME_CNetworkModeWork* work = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
  GAME_CNetworkServer* server = nullptr;
};
