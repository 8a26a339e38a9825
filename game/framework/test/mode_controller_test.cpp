/*
 * Runs the mode controller pass by pass on the fixture's own task list and checks what a top-mode
 * request leaves behind. SetUp adds the controller, three old tasks and the event control task; a
 * test then writes RequestedTopMode, runs the list and looks at the resulting tasks, windows and
 * reader counters. File errors, an invitation and an open settlement panel are put in the way of a
 * switch to see what waits and what is tidied up. Much of the state is global (game work, request
 * queue, save data, input names), so tests must not rely on what an earlier one left there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_request.h"
#include "engine/core/filer.h"
#include "game/framework/game_work.h"
#include "game/framework/mode_controller.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/framework/save_block.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/play_count_settle.h"
#include "game/modes/story/event_manager.h"
#include "game/online/network_task.h"
#include "game/online/networker_steam.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/title_loop.h"

namespace {

// A reader whose pause takes effect at once and that counts pauses and resumes.
class FakeReader : public VX_CFiler {
 public:
  void Resume() override {
    paused = 0;
    ++resumes;
  }
  void Pause() override {
    paused = 1;
    ++pauses;
  }
  int IsPaused() override { return paused; }
  // These answers are constants, so nothing here touches the disk; the reader's state changes
  // through Resume and Pause alone.
  int Enqueue(uint32_t) override { return 1; }
  int IsFinished(uint32_t) override { return 1; }
  int CountFiles(const char*) override { return 0; }
  int ListFiles(char*, uint32_t, int, const char*) override { return 0; }
  uint32_t GetFileSize(const char*, int) override { return 0; }
  void BeginFind() override {}
  int FindNext(VX_FindRecord*, const char*) override { return 0; }
  void EndFind() override {}

  int paused = 0, pauses = 0, resumes = 0;
};

class ReaderManager : public VX_SystemManager {
 public:
  // Null until SetUp assigns the fixture's reader, which is why SetUp does that before it
  // registers the manager.
  VX_CFiler* GetFileReader() const override { return reader; }
  FakeReader* reader = nullptr;
};

// An idle task for whatever ran before a switch; Count<OldScene>() then tells how many of them the
// switch left alive.
struct OldScene : VX_TaskNode {
  uint32_t Update() override { return 0; }
};

class ModeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.reader = &reader;
    VX_SetSystemManager(&manager);
    GAME_GetGameWork().RequestedTopMode = 0;
    GAME_GetGameWork().TopModeLock = 0;
    PadsAsAtStart();
    VX_FileRequestQueue::Get()->Create(4);
    GAME_CConsumerControllerTaskFactory factory(&tasks);
    controller = static_cast<GAME_CConsumerControllerTask*>(tasks.AddTask(&factory, GAME_CConsumerControllerTask::kPriority));
    VX_TaskNodeFactoryOf<OldScene> old;
    tasks.AddTask(&old, 0x8000000);
    tasks.AddTask(&old, 0x2000100);
    // Three different priorities, because a switch picks what to end by priority: the task at
    // 0x8000000 stays and the other two go.
    tasks.AddTask(&old, 0x1004000);
    // The front end runs after the scenes, as in the program, with the current side's pad.
    GAME_CEventControlTaskFactory eventControl;
    tasks.AddTask(&eventControl, GAME_CEventControlTask::kPriority);
    keys = std::make_unique<ScriptedMenuKeys>(0);
    // A global flag; TearDown clears it so that later suites don't inherit it.
    GetResidentGroup_Johchu()->ready = 1;
  }
  void TearDown() override {
    GetResidentGroup_Johchu()->ready = 0;
    GetUIInputState()->ResetUIState();
    keys.reset();
    // The tasks go while the system manager is still registered, so that their clean-up can still
    // reach the reader through it.
    tasks.DeleteAll();
    VX_SetSystemManager(nullptr);
    PadsAsAtStart();
  }
  // Pad 0 on side 0: the network test hands side 0 to pad 1, and every test's keys (and a
  // later suite's) are pad 0's.
  static void PadsAsAtStart() {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.ControllingPad = 0;
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
  }

  // Runs passes until the controller is idle again (at most 20).
  int SwitchTo(uint32_t mode) {
    GAME_GetGameWork().RequestedTopMode = mode;
    for (int pass = 1; pass <= 20; ++pass) {
      tasks.Run();
      // Idle alone doesn't prove that the switch is done: a request that is being held back leaves
      // the controller idle too, with RequestedTopMode still set.
      if (controller->state == GAME_CConsumerControllerTask::kIdle && GAME_GetGameWork().RequestedTopMode == 0)
        return pass;
    }
    return 0;
  }

  // Counts by dynamic_cast, so tasks of classes derived from T are included.
  template <typename T>
  int Count() {
    int n = 0;
    for (VX_TaskNode* t = tasks.First(); t; t = VX_TaskList::Next(t))
      if (dynamic_cast<T*>(t)) ++n;
    return n;
  }

  VX_TaskList tasks;
  FakeReader reader;
  ReaderManager manager;
  GAME_CConsumerControllerTask* controller = nullptr;
  std::unique_ptr<ScriptedMenuKeys> keys;
};

TEST_F(ModeControllerTest, EachTopModeCreatesItsScene) {
  // Mode 5 is absent because it brings up a network task, which has its own test below. Modes 3
  // and 8 share one scene class.
  struct Case {
    uint32_t mode;
    const std::type_info& scene;
  } cases[] = {{1, typeid(SCENE_CTitleLoop)},  {2, typeid(SCENE_CMainMenu)},      {3, typeid(SCENE_CCharSelect)},
               {4, typeid(SCENE_CStoryUI)},    {6, typeid(SCENE_CReplayTheater)},
               {7, typeid(SCENE_CTutorialUI)}, {8, typeid(SCENE_CCharSelect)},    {9, typeid(SCENE_CLegion)}};
  for (const Case& c : cases) {
    ASSERT_GT(SwitchTo(c.mode), 0) << c.mode;
    int made = 0;
    // typeid compares the exact class, unlike Count. Each match adds 1, so the sum reveals a
    // missing scene as well as a doubled one.
    for (VX_TaskNode* t = tasks.First(); t; t = VX_TaskList::Next(t)) made += typeid(*t) == c.scene;
    EXPECT_EQ(made, 1) << c.mode;
    EXPECT_EQ(Count<OldScene>(), 1) << "only the file controller's priority survives";
    // The OldScene at 0x8000000 has to come through this kill, since the next case counts it
    // again, and so does the controller, which makes the next switch.
    tasks.KillMatching(VX_TaskSerchEngine_PriorityMask(0x8000000));
    tasks.Run();
  }
}

// Offline the sign-in is refused: the network mode says so, and once the player has
// read it the network task ends (on its way to the main menu).
TEST_F(ModeControllerTest, NetworkModeSetsUpBothSidesAndOfflineShowsTheInitErrorThenEnds) {
  GAME_CGameWork& work = GAME_GetGameWork();
  // Pad 1 asks for the mode, so it should end up on side 0 and pad 0 on side 1, the reverse of
  // what PadsAsAtStart set.
  work.ControllingPad = 1;
  work.RequestedTopMode = 5;
  MsgWindow* window = GetMessageWindow(0);
  for (int i = 0; i < 20 && !window->open; ++i) tasks.Run();
  EXPECT_EQ(work.GameMode, 4u);
  EXPECT_EQ(work.PadOfSide[0], 1);
  EXPECT_EQ(work.PadOfSide[1], 0);
  ASSERT_TRUE(window->open);
  EXPECT_STREQ(window->request.text.text, "NTER_InitError");
  EXPECT_EQ(Count<GAME_CNetworkTask>(), 1);
  // The window is answered directly, so this test needs neither scripted keys nor a wait for
  // kFirstInputFrame.
  window->Answer(1);
  for (int i = 0; i < 10 && Count<GAME_CNetworkTask>(); ++i) tasks.Run();
  EXPECT_EQ(Count<GAME_CNetworkTask>(), 0);
  EXPECT_EQ(GAME_GetNetworkModeWork()->stepId, 0u) << "the task's end clears the step";
}

TEST_F(ModeControllerTest, ASwitchPausesTheReaderAndWaitsForTheLockAndTheSaveManager) {
  // Each obstacle is tried alone: five passes with the lock set, then five with the lock lifted
  // and the save manager's request.state at 1. The request for mode 3 stays pending throughout,
  // and the checks after both show that neither stretch paused the reader or ended a task.
  GAME_GetGameWork().TopModeLock = 1;
  GAME_GetGameWork().RequestedTopMode = 3;
  for (int i = 0; i < 5; ++i) tasks.Run();
  GAME_GetGameWork().TopModeLock = 0;
  CSaveDataManager::GetInstance()->request.state = 1;
  for (int i = 0; i < 5; ++i) tasks.Run();
  EXPECT_EQ(controller->state, GAME_CConsumerControllerTask::kIdle);
  EXPECT_EQ(reader.pauses, 0);
  EXPECT_EQ(Count<OldScene>(), 3);
  CSaveDataManager::GetInstance()->request.state = 0;
  ASSERT_GT(SwitchTo(3), 0);
  EXPECT_EQ(reader.pauses, 1);
  EXPECT_EQ(Count<SCENE_CCharSelect>(), 1);
  tasks.Run();  // the new scene's first phase resumes the reader
  EXPECT_EQ(reader.paused, 0);
}

// The notice names the file the error met, so the person knows which one to put right.
TEST_F(ModeControllerTest, AFileErrorIsShownOnceBeforeTheNewMode) {
  VX_FileRequestQueue::Get()->RaiseError(2, "data/char/char_pk_img.pac");
  GAME_GetGameWork().RequestedTopMode = 2;
  for (int i = 0; i < 6; ++i) tasks.Run();
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(window->open);
  EXPECT_STREQ(window->request.text.text, "NTER_FileBreakErr");
  EXPECT_STREQ(window->request.fileName.text, "data/char/char_pk_img.pac");
  EXPECT_EQ(Count<SCENE_CMainMenu>(), 0);
  // The queue's error is cleared once the notice is up, not when it is answered, which leaves the
  // queue free to record another one meanwhile.
  EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u);
  EXPECT_STREQ(VX_FileRequestQueue::Get()->ErrorFile.c_str(), "");
  while (window->frameCounter < MsgWindow::kFirstInputFrame) tasks.Run();
  // Held for one pass and then released, so that the same press doesn't carry over into the main
  // menu that follows.
  keys->Hold(ScriptedMenuKeys::kDecide);
  tasks.Run();
  keys->Hold(0);
  EXPECT_FALSE(window->open) << "the answered window closes itself";
  for (int i = 0; i < 4; ++i) tasks.Run();
  EXPECT_EQ(Count<SCENE_CMainMenu>(), 1);
}

// An error met while a notice is shown waits for its answer, then gets its own notice.
TEST_F(ModeControllerTest, ASecondFileErrorIsShownAfterTheFirstIsAnswered) {
  VX_FileRequestQueue::Get()->RaiseError(2, "data/char/char_pk_img.pac");
  GAME_GetGameWork().RequestedTopMode = 2;
  for (int i = 0; i < 6; ++i) tasks.Run();
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(window->open);
  // Raised while the first notice is open; the loop's first round shows that the window goes on
  // naming the first file.
  VX_FileRequestQueue::Get()->RaiseError(3, "data/bg/bg000.pac");
  for (const char* file : {"data/char/char_pk_img.pac", "data/bg/bg000.pac"}) {
    // Being open isn't enough: the window must also reach kFirstInputFrame before a press is sent.
    // In the second round this wait also covers the window closing and opening again.
    for (int i = 0; i < 20 && !(window->open && window->frameCounter >= MsgWindow::kFirstInputFrame); ++i) tasks.Run();
    ASSERT_TRUE(window->open) << file;
    EXPECT_STREQ(window->request.fileName.text, file);
    keys->Hold(ScriptedMenuKeys::kDecide);
    tasks.Run();
    keys->Hold(0);
    EXPECT_EQ(Count<SCENE_CMainMenu>(), 0) << file;
  }
  for (int i = 0; i < 4; ++i) tasks.Run();
  EXPECT_FALSE(window->open);
  EXPECT_EQ(Count<SCENE_CMainMenu>(), 1);
}

// The invitation asks in window 1, which takes the keys over window 0's question; its
// yes, read on the frame after the answer, asks for the network mode.
TEST_F(ModeControllerTest, AnInvitationIsAskedOverAnOpenWindowAndAnsweredYes) {
  GAME_CMessageBoxParam question;
  question.text.Assign("QUESTION");
  MsgWindow_SetYesNo(&question);
  // The ticket ties a result to this one question; a 0 from MsgWindow_GetResultIf below means that
  // it is still unanswered.
  const int32_t ticket = MsgWindow_Open(GetMessageWindow(0), question);
  VXSTEAM_CNetworker::Get()->SetInviteState(VXSTEAM_CNetworker::kInviteReceived);
  tasks.Run();
  MsgWindow* invite = GetMessageWindow(1);
  ASSERT_TRUE(invite->open);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindowForInvite");
  while (invite->frameCounter < MsgWindow::kFirstInputFrame) tasks.Run();
  keys->Hold(ScriptedMenuKeys::kUp);  // from "MSGW_NG" to "MSGW_OK"
  // Each key gets its own pass, so the choice has moved to "MSGW_OK" before the decide key is
  // read.
  tasks.Run();
  keys->Hold(ScriptedMenuKeys::kDecide);
  tasks.Run();
  keys->Hold(0);
  EXPECT_EQ(MsgWindow_GetResultIf(GetMessageWindow(0), ticket), 0) << "window 0 heard nothing";
  EXPECT_TRUE(GetMessageWindow(0)->open);
  tasks.Run();
  EXPECT_EQ(VXSTEAM_CNetworker::Get()->GetInviteState(), uint32_t(VXSTEAM_CNetworker::kInviteAccepted));
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 5u);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindow");
  // SetUp doesn't reset the networker, so the accepted invitation is cleared here, together with
  // the request for mode 5 that hasn't been carried out.
  VXSTEAM_CNetworker::Get()->ClearInvite();
  GAME_GetGameWork().RequestedTopMode = 0;
}


// The settlement panel open over a menu when the mode changes: the counters become money
// once, at the switch, and the panel's input name does not outlive it.
TEST_F(ModeControllerTest, ASwitchSettlesAnOpenSettlementPanelOnce) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  // The counters are 2 bytes apart. Zeroing them first makes the payout depend on the single
  // counter set next, whatever earlier tests left.
  for (uint32_t k = 0; k < kSavePlayKinds; ++k) save->Live().SetU16(kSavePlayCounters + 2 * k, 0);
  save->Live().SetU16(kSavePlayCounters + 2 * 8, 2);  // 8,000 and 400 each
  const uint32_t money = save->GetMoney();
  const uint64_t points = save->GetExperience();
  ASSERT_EQ(StartPlayCountSettlement(), 0);
  for (int i = 0; i < 5; ++i) tasks.Run();
  EXPECT_EQ(GetPlayCountSettleRequest().active, 1u);
  EXPECT_EQ(save->GetMoney(), money) << "not before the switch";
  ASSERT_GT(SwitchTo(3), 0);
  EXPECT_EQ(GetPlayCountSettleRequest().active, 0u);
  // Two plays of kind 8 pay 2 x 8,000 = 16,000 money and 2 x 400 = 800 points.
  EXPECT_EQ(save->GetMoney(), money + 16000);
  EXPECT_EQ(save->GetExperience(), points + 800);
  EXPECT_EQ(IsUIExclusiveName(VX_String32::Of("GalleryShopLiquidate")), 0);
  // A second switch and 60 more passes give a repeated payout its chance to show; the money must
  // stay 16,000 above the start.
  ASSERT_GT(SwitchTo(1), 0);
  for (int i = 0; i < 60; ++i) tasks.Run();
  EXPECT_EQ(save->GetMoney(), money + 16000) << "once";
  EXPECT_EQ(save->IsPlayCounted(), 0);
}

}  // namespace
