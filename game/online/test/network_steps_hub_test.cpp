// The network task signed in on a hub on 127.0.0.1: the sign-in, the profile
// synchronisation against the player's card in user storage with its questions, the
// network UI's start, the top menu, the invitations the task takes or drops and the
// sign-off that ends online play. The player answers the windows; the network UI scene
// is played by posting its "up" event.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/application.h"
#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/network_task.h"
#include "game/online/network_ui.h"
#include "game/online/network_ui_scene.h"
#include "game/online/networker_steam.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/ranking_thread_manager.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;
using W = GAME_CNetworkModeWork;
using U = GAME_CNetworkModeStep_UpdateInfo;

constexpr uint32_t kUISceneUp = 62, kUISceneClosed = 63;

class NetworkStepsHub : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHubAndSignIn(&hub_, "alba"));
    ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
    ASSERT_EQ(VX_NetPacketQueue::Get()->Init(0x40000, 0x40000, 0), 1);
    ASSERT_EQ(VX_NetPacketQueue::Get()->InitResend(7, 1024), 1);
    GAME_GetNetworkServer()->ClearStates();
    VX_SetSystemManager(&manager_);
    manager_.application = &app_;
    *GAME_GetNetworkModeWork() = W();
    *GetNetworkUIState() = NetworkUIState();
    GAME_GetNetworkSession()->Reinitialise();
    GAME_GetGameWork().GameMode = 4;
    MsgWindow_ResetAll();
    Save(0, false);
    VXSTEAM_CNetworker::Get()->profileHandle = 0;
  }
  void TearDown() override {
    app_.TaskList().DeleteAll();
    VXSTEAM_CNetworker::Get()->ClearInvite();
    VXSTEAM_CNetworker::Get()->localMode = 0;
    MsgWindow_ResetAll();
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().GameMode = 0;
    GAME_GetGameWork().NetworkUIBuilding = 0;
    GAME_GetNetworkSession()->Reinitialise();
    *GAME_GetNetworkModeWork() = W();
    *GetNetworkUIState() = NetworkUIState();
    Save(0, false);
    VX_SetSystemManager(nullptr);
    GAME_GetNetworkServer()->AbortAll();
    GAME_GetNetworkServer()->ClearStates();
    VX_NetPacketQueue::Free();
    VXSTEAM_CRankingThreadManager::Get()->Stop();
    host::online::ShutdownPlatform();
  }

  static void Save(uint64_t points, bool registered) {
    CSaveDataManager* save = CSaveDataManager::GetInstance();
    save->SetExperience(uint32_t(points), uint32_t(points >> 32));
    save->Live().SetU32(kSaveProfileRegistered, registered ? 1 : 0);
  }
  // The player's card in user storage, as an earlier session left it.
  static void StoreCard(uint64_t points) {
    static GAME_CPlayerProfile card;
    card.MakeFresh(1000);
    card.SetPoints(points);
    card.UpdateChecksum();
    GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
    storage->GetUserStorage()->CreateTask();
    ASSERT_EQ(storage->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, card.bytes, 1024), 0);
    ASSERT_TRUE(WaitUntil([&] {
      host::online::RunCallbacks();
      return storage->PollUserStorage(card.bytes) != -100;
    }));
  }
  // The player's card as user storage holds it now.
  static GAME_CPlayerProfile ReadCard() {
    GAME_CPlayerProfile card;
    uint32_t read = 0;
    GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
    EXPECT_EQ(storage->ReadUserFile(GAME_COnlineStorageTransfer::kFileCard, card.bytes, 1024, &read), 0);
    EXPECT_TRUE(WaitUntil([&] {
      host::online::RunCallbacks();
      return storage->PollUserStorage(card.bytes) != -100;
    }));
    EXPECT_EQ(read, 1024u);
    return card;
  }

  void StartTask() {
    GAME_CNetworkTaskFactory factory;
    task_ = static_cast<GAME_CNetworkTask*>(app_.TaskList().AddTask(&factory, GAME_CNetworkTask::kPriority));
  }
  // One frame of what the program runs around the network task.
  void Frame() {
    host::online::RunCallbacks();
    VXSTEAM_CNetworker::Get()->Receive();
    task_->Update();
    PlayNetworkUIScene();
    VX_NetPacketQueue::Get()->ResendTick();
    VXSTEAM_CNetworker::Get()->Send();
    VX_NetPacketQueue::Get()->FlushSent();
    ++frames_;
  }
  // The network UI scene as this test plays it: once dropped, it ends and posts its close
  // (its "up" event is posted by each test).
  void PlayNetworkUIScene() {
    const bool present = GetNetworkUIState()->scenePresent != 0;
    if (uiScene_ && !present) {
      struct IsNetworkUI : VX_TaskSerchEngine {
        int IsMatch(const VX_TaskNode& node) const override { return dynamic_cast<const SCENE_CNetworkUI*>(&node) != nullptr; }
      };
      app_.TaskList().DeleteMatching(IsNetworkUI());
      GAME_GetNetworkModeWork()->PushEvent(kUISceneClosed, -1, -1);
    }
    uiScene_ = present;
  }
  // Frames until `done` holds (the platform's threads may take their time).
  template <class Condition>
  bool RunUntil(Condition done) {
    return WaitUntil([&] {
      if (done()) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      return done();
    });
  }
  // Frames until window 0 asks the question; false when it never does.
  bool Asked(const char* text) {
    MsgWindow* window = GetMessageWindow(0);
    return RunUntil([&] { return window->open && std::strcmp(window->request.text.text, text) == 0; });
  }
  void Answer(int button) { GetMessageWindow(0)->Answer(button); }
  bool AtStep(uint32_t id) {
    return RunUntil([&] { return GAME_GetNetworkModeWork()->stepId == id; });
  }
  int MainMenus() {
    int n = 0;
    for (VX_TaskNode* t = app_.TaskList().First(); t; t = VX_TaskList::Next(t))
      n += dynamic_cast<SCENE_CMainMenu*>(t) != nullptr && t->state == VX_TaskNode::kLive;
    return n;
  }

  hub::Hub hub_;
  VX_SystemManager manager_;
  VXWin_CApplication app_;
  GAME_CNetworkTask* task_ = nullptr;
  int frames_ = 0;
  bool uiScene_ = false;
};

// A save that never went online and no card in storage: the player declines to create
// one, declines to give up (the download starts again), then accepts; the new card takes
// the save's points and the save becomes registered.
TEST_F(NetworkStepsHub, AFirstSessionAsksToCreateTheProfileAndUploadsTheSavesPoints) {
  Save(4321, false);
  StartTask();
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskCreate"));
  EXPECT_EQ(GAME_GetNetworkModeWork()->stepId, uint32_t(W::kUpdateInfo));
  EXPECT_NE(GAME_GetNetworkSession()->signInState, 0u) << "signed in before the profile";
  Answer(2);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskReturn"));
  Answer(2);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskCreate")) << "downloaded again, still nothing";
  Answer(1);
  ASSERT_TRUE(AtStep(W::kCreateUI));
  Frame();
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsProfileRegistered(), 1);
  EXPECT_EQ(ReadCard().GetPoints(), 4321u);
  EXPECT_EQ(GAME_GetNetworkSession()->OwnProfileState(), 0) << "the new card is the own card rooms show";
  EXPECT_NE(VXSTEAM_CNetworker::Get()->profileHandle, 0u) << "the lobbies publish the new card";
  EXPECT_EQ(GAME_GetGameWork().NetworkUIBuilding, 1u) << "invitations wait for the network UI";
  GAME_GetNetworkModeWork()->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  EXPECT_EQ(GAME_GetGameWork().NetworkUIBuilding, 0u);
}

// A save that went online before but finds no card: retry, make a new one (asked once
// more), or give up. Declining the new card downloads again; giving up ends online play.
TEST_F(NetworkStepsHub, ARegisteredSaveWithoutACardAsksToRetryRecreateOrGiveUp) {
  Save(500, true);
  StartTask();
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRetry"));
  EXPECT_EQ(GetMessageWindow(0)->request.buttonCount, 3);
  EXPECT_STREQ(GetMessageWindow(0)->request.buttonText[2].text, "NTTSK_SelectMsgCreateNew");
  Answer(3);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRecreate"));
  Answer(2);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRetry")) << "downloaded again";
  Answer(1);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRetry")) << "retried, still nothing";
  Answer(2);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskReturn"));
  Answer(1);
  ASSERT_TRUE(AtStep(W::kEnd));
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(MainMenus(), 1);
  EXPECT_FALSE(GetMessageWindow(0)->open) << "giving up shows no error";
}

TEST_F(NetworkStepsHub, ARecreatedCardTakesTheSavesPoints) {
  Save(500, true);
  StartTask();
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRetry"));
  Answer(3);
  ASSERT_TRUE(Asked("NTTSK_UpdateDCodeAskRecreate"));
  Answer(1);
  ASSERT_TRUE(AtStep(W::kCreateUI));
  EXPECT_EQ(ReadCard().GetPoints(), 500u);
  EXPECT_EQ(GAME_GetNetworkSession()->OwnProfileState(), 0);
  EXPECT_EQ(CSaveDataManager::GetInstance()->GetExperience(), 500u);
}

TEST_F(NetworkStepsHub, TheLargerPointTotalWinsOnBothSides) {
  const struct {
    uint64_t save, card;
    bool registered;
    const char* question;  // asked first, answered with button 1
    uint64_t total;
  } cases[] = {
      {100, 9000, true, nullptr, 9000},
      {7000, 20, true, nullptr, 7000},
      {300, 300, false, "NTTSK_UpdateDCodeAskRestore", 300},  // equal: still registered once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.save);
    ASSERT_NO_FATAL_FAILURE(StoreCard(c.card));
    Save(c.save, c.registered);
    *GAME_GetNetworkModeWork() = W();
    StartTask();
    if (c.question) {
      ASSERT_TRUE(Asked(c.question));
      Answer(1);
    }
    ASSERT_TRUE(AtStep(W::kCreateUI));
    EXPECT_EQ(CSaveDataManager::GetInstance()->GetExperience(), c.total);
    EXPECT_EQ(ReadCard().GetPoints(), c.total);
    EXPECT_EQ(CSaveDataManager::GetInstance()->IsProfileRegistered(), 1);
    app_.TaskList().DeleteAll();
  }
}

// On the local network the card does not matter: the synchronisation ends once the
// download has answered, and the top menu is the ad hoc one.
TEST_F(NetworkStepsHub, InLocalModeTheDownloadIsIgnoredAndTheAdHocTopMenuOpens) {
  VXSTEAM_CNetworker::Get()->localMode = 1;
  Save(50, false);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  EXPECT_FALSE(GetMessageWindow(0)->open) << "no question";
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsProfileRegistered(), 0);
  GAME_GetNetworkModeWork()->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kAdhocTopMenu));
  Frame();
  GAME_GetNetworkModeWork()->PushEvent(9, -1, -1);  // back
  ASSERT_TRUE(AtStep(W::kEnd));
  Frame();
  GAME_GetNetworkModeWork()->PushEvent(kUISceneClosed, -1, -1);
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(MainMenus(), 1);
}

// The top menu's choices, and CreateUI that waits for nothing but the scene's event.
TEST_F(NetworkStepsHub, TheTopMenuRoutesItsChoices) {
  ASSERT_NO_FATAL_FAILURE(StoreCard(10));
  Save(10, true);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  W* work = GAME_GetNetworkModeWork();
  for (uint32_t code : {0u, 4u, 60u}) work->PushEvent(code, -1, -1);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(work->stepId, uint32_t(W::kCreateUI)) << "the menus cannot act before the scene is up";
  work->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  const struct {
    uint32_t code, step;
  } routes[] = {{4, W::kRankingBoard}, {2, W::kPlayerTop}, {1, W::kRankCharaSelect}};
  for (const auto& r : routes) {
    ASSERT_TRUE(AtStep(W::kTopmenu));
    Frame();
    work->PushEvent(5, -1, -1);  // not the top menu's: answered, ignored
    work->PushEvent(r.code, -1, -1);
    ASSERT_TRUE(AtStep(r.step)) << r.code;
    Frame();
    const uint32_t back = r.step == W::kRankingBoard ? 60 : r.step == W::kPlayerTop ? 9 : 35;
    work->PushEvent(back, -1, -1);  // each menu's back
  }
  ASSERT_TRUE(AtStep(W::kTopmenu));
  Frame();
  work->PushEvent(0, -1, -1);
  ASSERT_TRUE(AtStep(W::kEnd));
  Frame();
  EXPECT_EQ(task_->end.phase, 1u) << "waits for the network UI scene to close";
  work->PushEvent(kUISceneClosed, -1, -1);
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(MainMenus(), 1);
}

TEST_F(NetworkStepsHub, AnInvitationIsTakenAtTheTopMenuAndDroppedInALiveRoom) {
  ASSERT_NO_FATAL_FAILURE(StoreCard(10));
  Save(10, true);
  VXSTEAM_CNetworker* networker = VXSTEAM_CNetworker::Get();
  networker->SetInviteState(VXSTEAM_CNetworker::kInviteAccepted);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  EXPECT_EQ(networker->GetInviteState(), uint32_t(VXSTEAM_CNetworker::kInviteAccepted)) << "7 waits";
  GAME_GetNetworkModeWork()->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kFriendMatch));
  EXPECT_EQ(networker->GetInviteState(), uint32_t(VXSTEAM_CNetworker::kInviteTaken));

  networker->SetInviteState(VXSTEAM_CNetworker::kInviteAcceptedBusy);
  GAME_GetNetworkModeWork()->ChangeStep(W::kPlayerTop);
  GAME_GetNetworkModeWork()->matchKind = W::kPlayerRoomMatch;
  GAME_GetNetworkSession()->room.state = GAME_CRoomBlock::kInRoom;
  Frame();
  EXPECT_EQ(networker->GetInviteState(), 0u) << "dropped without a message";
  EXPECT_NE(GAME_GetNetworkModeWork()->stepId, uint32_t(W::kFriendMatch));
  GAME_GetNetworkSession()->room.state = GAME_CRoomBlock::kNone;
}

// The platform user signs off at the top menu: Disconnect leaves online play with
// "NTER_Unconnected", then the main menu.
TEST_F(NetworkStepsHub, ASignOffAtTheTopMenuEndsOnlinePlayWithItsMessage) {
  ASSERT_NO_FATAL_FAILURE(StoreCard(10));
  Save(10, true);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  GAME_GetNetworkModeWork()->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  host::online::ShutdownPlatform();
  ASSERT_TRUE(Asked("NTER_Unconnected"));
  EXPECT_EQ(GAME_GetNetworkModeWork()->stepId, uint32_t(W::kDisconnect));
  EXPECT_EQ(GAME_GetNetworkModeWork()->exitRequest, 1u) << "a network battle would end";
  Answer(1);
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(MainMenus(), 1);
}

// Nothing picks 34 or 37; run by setting their ids. InviteBreak takes the session down
// and goes through the invitation chain again: sign-in, profile, network UI and the join,
// which fails here (no lobby was named) and returns to the top menu after its message.
TEST_F(NetworkStepsHub, InviteBreakRunsTheInvitationChainAgain) {
  ASSERT_NO_FATAL_FAILURE(StoreCard(10));
  Save(10, true);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  W* work = GAME_GetNetworkModeWork();
  work->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  work->ChangeStep(W::kInviteBreak);
  ASSERT_TRUE(AtStep(W::kInviteStart));
  EXPECT_EQ(work->exitRequest, 1u);
  ASSERT_TRUE(AtStep(W::kInviteCreateUI)) << "signed in and synchronised again";
  work->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kInviteConnect));
  ASSERT_TRUE(Asked("NTER_PlayerMatch_ConnectError")) << "step " << work->stepId;
  Answer(1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  EXPECT_EQ(VXSTEAM_CNetworker::Get()->GetInviteState(), 0u);
}

TEST_F(NetworkStepsHub, InviteSignChangeEndsTheTaskWithoutAScene) {
  ASSERT_NO_FATAL_FAILURE(StoreCard(10));
  Save(10, true);
  StartTask();
  ASSERT_TRUE(AtStep(W::kCreateUI));
  GAME_GetNetworkModeWork()->PushEvent(kUISceneUp, -1, -1);
  ASSERT_TRUE(AtStep(W::kTopmenu));
  GAME_GetNetworkModeWork()->ChangeStep(W::kInviteSignChange);
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(GAME_GetNetworkModeWork()->stepId, uint32_t(W::kTaskEnd));
  EXPECT_EQ(MainMenus(), 0);
  EXPECT_FALSE(GetMessageWindow(0)->open);
}

// A download that never answers (no storage thread takes the read) runs out after 3,000
// frames: "NTER_InitError", then End and the main menu.
TEST_F(NetworkStepsHub, AProfileDownloadThatNeverAnswersGivesUpAfter3000Frames) {
  VXSTEAM_CRankingThreadManager::Get()->Stop();
  StartTask();
  ASSERT_TRUE(RunUntil([&] { return task_->updateInfo.previousSyncState == U::kDownload; }));
  const int started = frames_;
  ASSERT_TRUE(Asked("NTER_InitError"));
  EXPECT_GE(frames_ - started, 3000);
  EXPECT_LE(frames_ - started, 3010);
  Answer(1);
  ASSERT_TRUE(RunUntil([&] { return task_->state != VX_TaskNode::kLive; }));
  EXPECT_EQ(MainMenus(), 1);
  ASSERT_EQ(VXSTEAM_CRankingThreadManager::Get()->Start(), 1);
}

}  // namespace
