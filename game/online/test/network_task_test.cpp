// The network task's frame: which step runs after the step id was written, invitations
// taken at the top menu or dropped while a session is live, and the two ids that end the
// task in the frame a step writes them. The platform is the offline one.
#include <gtest/gtest.h>

#include <memory>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/system_manager.h"
#include "game/online/network_session.h"
#include "game/online/network_task.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"

namespace {

using W = GAME_CNetworkModeWork;

class NetworkTask : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_SetSystemManager(&manager);
    manager.application = &app;
    *GAME_GetNetworkModeWork() = W();
    *GetNetworkUIState() = NetworkUIState();
    GAME_GetNetworkSession()->Reinitialise();
    GAME_GetGameWork().GameMode = 4;
    MsgWindow_ResetAll();
    GAME_CNetworkTaskFactory factory;
    task = static_cast<GAME_CNetworkTask*>(app.TaskList().AddTask(&factory, GAME_CNetworkTask::kPriority));
  }
  void TearDown() override {
    app.TaskList().DeleteAll();
    VXSTEAM_CNetworker::Get()->ClearInvite();
    MsgWindow_ResetAll();
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().GameMode = 0;
    GAME_GetGameWork().NetworkUIBuilding = 0;
    GAME_GetNetworkSession()->Reinitialise();
    *GAME_GetNetworkModeWork() = W();
    *GetNetworkUIState() = NetworkUIState();
    VX_SetSystemManager(nullptr);
  }

  // A step left in a phase of its own, as if it had run there before.
  static void Park(GAME_CNetworkModeStep& step, uint32_t phase) {
    step.phase = phase;
    step.entry = 0;
  }
  bool TaskAlive() const { return task->state == VX_TaskNode::kLive; }
  int MainMenus() {
    int n = 0;
    for (VX_TaskNode* t = app.TaskList().First(); t; t = VX_TaskList::Next(t))
      n += dynamic_cast<SCENE_CMainMenu*>(t) != nullptr && t->state == VX_TaskNode::kLive;
    return n;
  }

  VX_SystemManager manager;
  VXWin_CApplication app;
  GAME_CNetworkTask* task = nullptr;
  W& work = *GAME_GetNetworkModeWork();
};

TEST_F(NetworkTask, ANewTaskStartsAtStartAndItsEndClearsTheStep) {
  EXPECT_EQ(work.stepId, uint32_t(W::kStart));
  EXPECT_EQ(work.stepChanged, 1u);
  for (uint32_t id : {0u, 35u, 36u, 42u, 1000u}) EXPECT_EQ(task->StepOf(id), nullptr) << id;
  EXPECT_EQ(task->StepOf(31), task->StepOf(32));
  EXPECT_EQ(task->StepOf(31), task->StepOf(33));
  for (uint32_t id = 1; id <= 41; ++id) {
    if (id != 35 && id != 36) {
      EXPECT_NE(task->StepOf(id), nullptr) << id;
    }
  }
  app.TaskList().DeleteAll();
  EXPECT_EQ(work.stepId, 0u);
  EXPECT_EQ(work.stepChanged, 1u);
}

// There is no queue: of two ids written before the task's frame only the last runs.
// (Steps that rebuild the network UI, which the offline sign-off check leaves alone.)
TEST_F(NetworkTask, OfTwoStepIdsWrittenInOneFrameOnlyTheLastRuns) {
  work.ChangeStep(W::kCreateUI);
  work.ChangeStep(W::kReturnRoom);
  task->Update();
  EXPECT_EQ(task->returnRoom.phase, 1u) << "ReturnRoom ran its first phase";
  EXPECT_EQ(task->createUI.phase, 0u);
  EXPECT_EQ(task->createUI.entry, 1u) << "CreateUI never ran";
  EXPECT_EQ(work.stepChanged, 0u);
  EXPECT_EQ(work.stepId, uint32_t(W::kReturnRoom));
}

TEST_F(NetworkTask, WritingTheCurrentIdRestartsTheStepInPhaseZero) {
  work.ChangeStep(W::kCreateUI);
  task->Update();
  ASSERT_EQ(task->createUI.phase, 1u);
  task->Update();
  EXPECT_EQ(task->createUI.entry, 0u);
  GAME_GetGameWork().NetworkUIBuilding = 0;
  work.ChangeStep(W::kCreateUI);
  task->Update();
  EXPECT_EQ(task->createUI.phase, 1u);
  EXPECT_EQ(task->createUI.entry, 1u) << "phase 0 ran again and went on to phase 1";
  EXPECT_EQ(GAME_GetGameWork().NetworkUIBuilding, 1u);
}

TEST_F(NetworkTask, StepThirtySixStartsTheMainMenuAndEndsTheTaskInTheSameFrame) {
  work.ChangeStep(W::kEnd);
  work.stepChanged = 0;
  Park(task->end, 2);
  task->Update();
  EXPECT_EQ(work.stepId, uint32_t(W::kTaskEndToMainMenu));
  EXPECT_FALSE(TaskAlive());
  EXPECT_EQ(MainMenus(), 1);
}

TEST_F(NetworkTask, StepThirtyFiveEndsTheTaskWithoutAScene) {
  work.ChangeStep(W::kDisconnectQuiet);
  work.stepChanged = 0;
  Park(task->disconnect, 3);
  task->Update();
  EXPECT_EQ(work.stepId, uint32_t(W::kTaskEnd));
  EXPECT_FALSE(TaskAlive());
  EXPECT_EQ(MainMenus(), 0);
}

// Nothing in the game picks 32 or 33; run by setting them, 32 ends the task without a scene
// or a message and 33 goes to the main menu without a message.
TEST_F(NetworkTask, TheQuietDisconnectVariantsRunBySettingTheirIds) {
  const struct {
    uint32_t id;
    int menus;
  } cases[] = {{W::kDisconnectQuiet, 0}, {W::kDisconnectToMenu, 1}};
  for (const auto& c : cases) {
    app.TaskList().DeleteAll();
    GAME_CNetworkTaskFactory factory;
    task = static_cast<GAME_CNetworkTask*>(app.TaskList().AddTask(&factory, GAME_CNetworkTask::kPriority));
    work.ChangeStep(c.id);
    for (int i = 0; i < 5 && TaskAlive(); ++i) task->Update();
    EXPECT_FALSE(TaskAlive()) << c.id;
    EXPECT_FALSE(GetMessageWindow(0)->open) << c.id;
    EXPECT_EQ(MainMenus(), c.menus) << c.id;
    EXPECT_EQ(work.exitRequest, 1u) << "a running network battle would end";
  }
}

// The invitation words the task owns: 7 waits for the top menu, 8 is taken at once from a
// quiet menu (closing the menus over it) and dropped anywhere else. A match kind is set
// so that the offline sign-off check stays out of the way.
TEST_F(NetworkTask, InvitationWordsSevenAndEightAreTakenOrDroppedByTheCurrentStep) {
  using Net = VXSTEAM_CNetworker;
  const struct {
    uint32_t step, word;
    bool liveRoom;
    uint32_t stepAfter, wordAfter;
    bool menusClosed;
  } cases[] = {
      {W::kTopmenu, Net::kInviteAccepted, false, W::kFriendMatch, Net::kInviteTaken, false},
      {W::kPlayerTop, Net::kInviteAccepted, false, W::kPlayerTop, Net::kInviteAccepted, false},
      {W::kRankingBoard, Net::kInviteAccepted, false, W::kRankingBoard, Net::kInviteAccepted, false},
      {W::kTopmenu, Net::kInviteAcceptedBusy, false, W::kFriendMatch, Net::kInviteTaken, true},
      {W::kPlayerCreate, Net::kInviteAcceptedBusy, false, W::kFriendMatch, Net::kInviteTaken, true},
      {W::kPlayerRoom, Net::kInviteAcceptedBusy, false, W::kPlayerRoom, Net::kInviteNone, false},
      {W::kPlayerTop, Net::kInviteAcceptedBusy, true, W::kPlayerTop, Net::kInviteNone, false},
      {W::kTopmenu, Net::kInviteTaken, false, W::kTopmenu, Net::kInviteTaken, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step * 100 + c.word);
    app.TaskList().DeleteAll();
    GAME_CNetworkTaskFactory factory;
    task = static_cast<GAME_CNetworkTask*>(app.TaskList().AddTask(&factory, GAME_CNetworkTask::kPriority));
    work.matchKind = W::kPlayerRoomMatch;
    GAME_GetNetworkSession()->room.state = c.liveRoom ? GAME_CRoomBlock::kInRoom : GAME_CRoomBlock::kNone;
    work.ChangeStep(c.step);
    work.stepChanged = 0;
    Park(*task->StepOf(c.step), 1);
    Net::Get()->SetInviteState(c.word);
    GAME_CMessageBoxParam question;
    question.text.Assign("SOMEONE_ELSE");
    MsgWindow_Open(GetMessageWindow(0), question);
    task->Update();
    EXPECT_EQ(work.stepId, c.stepAfter);
    EXPECT_EQ(Net::Get()->GetInviteState(), c.wordAfter);
    EXPECT_EQ(MsgWindow_IsOpen(GetMessageWindow(0)) == 0, c.menusClosed) << "closing the menus closes window 0";
    MsgWindow_ResetAll();
  }
  GAME_GetNetworkSession()->room.state = GAME_CRoomBlock::kNone;
}

struct SceneStandIn : VX_TaskNode {
  uint32_t Update() override { return 0; }
};

// A sign-off during a network battle: the battle is told to end, and online play is left
// only once its scene has gone; then "NTER_Unconnected" and the main menu.
TEST_F(NetworkTask, DisconnectWaitsForTheBattleSceneThenShowsUnconnected) {
  VX_TaskNodeFactoryOf<SceneStandIn> battle;
  app.TaskList().AddTask(&battle, 0x8000000);
  work.matchKind = W::kPlayerRoomMatch;
  work.ChangeStep(W::kDisconnect);
  for (int i = 0; i < 4; ++i) task->Update();
  EXPECT_EQ(work.exitRequest, 1u);
  EXPECT_EQ(task->disconnect.phase, 0u) << "the battle's scene is still there";
  EXPECT_EQ(work.matchKind, uint32_t(W::kPlayerRoomMatch));
  app.TaskList().DeleteMatching(VX_TaskSerchEngine_PriorityMask(0x8000000));
  task->Update();
  task->Update();
  EXPECT_EQ(work.matchKind, 0u);
  EXPECT_EQ(work.pendingError, uint32_t(W::kUnconnected));
  task->Update();
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(window->open);
  EXPECT_STREQ(window->request.text.text, "NTER_Unconnected");
  window->Answer(1);
  task->Update();
  EXPECT_FALSE(TaskAlive());
  EXPECT_EQ(MainMenus(), 1);
}

// Offline the platform refuses the sign-in: the player reads "NTER_InitError" and End
// takes the game to the main menu. With no network UI scene, dropping it answers at once.
TEST_F(NetworkTask, OfflineTheStartShowsTheInitErrorAndEndLeadsToTheMainMenu) {
  task->Update();
  EXPECT_EQ(work.pendingError, uint32_t(W::kInitError));
  EXPECT_EQ(task->start.phase, 3u);
  task->Update();
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(window->open);
  EXPECT_STREQ(window->request.text.text, "NTER_InitError");
  for (int i = 0; i < 5; ++i) task->Update();
  EXPECT_EQ(work.stepId, uint32_t(W::kStart)) << "waits for the player";
  window->Answer(1);
  int frames = 0;
  while (TaskAlive() && frames < 10) task->Update(), ++frames;
  EXPECT_FALSE(TaskAlive());
  EXPECT_EQ(MainMenus(), 1);
  EXPECT_LE(frames, 4) << "Start, End's three phases";
}

}  // namespace
