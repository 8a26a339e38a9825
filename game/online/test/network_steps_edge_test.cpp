// The steps that lead to a menu and back, driven frame by frame: CreateUI and the four
// Return steps wait for nothing but the network UI scene's "up" and go to their menu
// (the ad hoc top menu on the local network), the ad hoc top menu and the leaderboards
// route their events and answer the others.
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/framework/game_work.h"
#include "game/online/network_steps_edge.h"
#include "game/online/network_steps_entry.h"
#include "game/online/network_ui.h"
#include "game/online/networker_steam.h"
#include "game/online/test/scripted_steps_fixture.h"
#include "game/ui/etc_manager.h"
#include "game/ui/etc_static.h"

namespace {

using W = GAME_CNetworkModeWork;

constexpr uint32_t kEdgeSceneUp = 62, kEdgeSceneClosed = 63;

class EdgeStepsTest : public ScriptedStepsTest {
 protected:
  void TearDown() override {
    GAME_GetGameWork().NetworkUIBuilding = 0;
    ScriptedStepsTest::TearDown();
  }
  static uint32_t InputLock() { return GetNetworkUIState()->inputLock; }
  static void Lock() { GetNetworkUIState()->inputLock = 1; }

  // A menu step answers the events that are not its own (the lock is released, the step
  // stays) and goes where its choice `code` leads.
  void AnswersOthersThenRoutes(GAME_CNetworkModeStep& step, std::initializer_list<uint32_t> others,
                               uint32_t code, uint32_t next) {
    for (uint32_t other : others) {
      Lock();
      work->PushEvent(other, -1, -1);
      Run(step);
      EXPECT_EQ(InputLock(), 0u) << other;
      EXPECT_EQ(step.phase, 1u) << other;
    }
    work->PushEvent(code, -1, -1);
    Run(step);
    Run(step);
    EXPECT_EQ(work->stepId, next) << code;
  }
};

TEST_F(EdgeStepsTest, EachUIBuildingStepWaitsForTheSceneThenOpensItsMenu) {
  GAME_CNetworkModeStep_CreateUI createUI;
  GAME_CNetworkModeStep_ReturnRankTop returnRankTop;
  GAME_CNetworkModeStep_ReturnPlayerTop returnPlayerTop;
  GAME_CNetworkModeStep_ReturnRoom returnRoom;
  GAME_CNetworkModeStep_ReturnRankRoom returnRankRoom;
  const struct {
    GAME_CNetworkModeStep* step;
    uint32_t id;
    uint32_t local;
    uint32_t next;
  } cases[] = {
      {&createUI, W::kCreateUI, 0, W::kTopmenu},
      {&createUI, W::kCreateUI, 1, W::kAdhocTopMenu},
      {&returnRankTop, W::kReturnRankTop, 0, W::kRankTop},
      {&returnPlayerTop, W::kReturnPlayerTop, 0, W::kPlayerTop},
      {&returnPlayerTop, W::kReturnPlayerTop, 1, W::kAdhocTopMenu},
      {&returnRoom, W::kReturnRoom, 0, W::kPlayerRoom},
      {&returnRoom, W::kReturnRoom, 1, W::kPlayerRoom},
      {&returnRankRoom, W::kReturnRankRoom, 0, W::kRankRoom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id * 10 + c.local);
    VXSTEAM_CNetworker::Get()->localMode = c.local;
    *GetNetworkUIState() = NetworkUIState();
    GAME_CETCManager::GetInstance()->staticSet.breakState = ETCObjectStatic_CBase::kBreakStarted;
    Start(*c.step, c.id);
    Run(*c.step);
    EXPECT_EQ(GetNetworkUIState()->scenePresent, 1u) << "the scene is asked for";
    EXPECT_EQ(GAME_GetGameWork().NetworkUIBuilding, 1u) << "invitations wait meanwhile";
    // The menus' events before the scene is up are dropped without an answer.
    Lock();
    for (uint32_t code : {0u, 4u, 9u, kEdgeSceneClosed}) work->PushEvent(code, -1, -1);
    for (int frame = 0; frame < 3; ++frame) Run(*c.step);
    EXPECT_EQ(work->stepId, c.id);
    EXPECT_EQ(InputLock(), 1u) << "nothing answered";
    work->PushEvent(kEdgeSceneUp, -1, -1);
    Run(*c.step);
    EXPECT_EQ(GAME_GetGameWork().NetworkUIBuilding, 0u);
    Run(*c.step);
    EXPECT_EQ(work->stepId, c.next);
    EXPECT_EQ(GAME_CETCManager::GetInstance()->staticSet.breakState,
              c.id == W::kReturnRankRoom ? ETCObjectStatic_CBase::kBreakAcknowledged
                                         : ETCObjectStatic_CBase::kBreakStarted);
  }
}

TEST_F(EdgeStepsTest, TheTopMenuRoutesItsFiveChoicesAndAnswersTheRest) {
  const struct {
    uint32_t code, next;
  } cases[] = {{0, W::kEnd},
               {1, W::kRankCharaSelect},
               {2, W::kPlayerTop},
               {3, W::kFriendMatch},
               {4, W::kRankingBoard}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_Topmenu step;
    work->PushEvent(7, -1, -1);  // left from before: cleared on entry
    Start(step, W::kTopmenu);
    Run(step);
    EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenTopMenu));
    GAME_CNetworkUIEvent left;
    EXPECT_FALSE(work->PopEvent(&left));
    AnswersOthersThenRoutes(step, {5u, 62u, 71u}, c.code, c.next);
  }
}

TEST_F(EdgeStepsTest, TheAdhocTopMenuOffersPlayerMatchesOnly) {
  const struct {
    uint32_t code, next;
  } cases[] = {{6, W::kPlayerQuick}, {8, W::kPlayerCreate}, {9, W::kEnd}};
  for (const auto& c : cases) {
    GAME_CNetworkModeStep_AdhocTopMenu step;
    work->matchKind = W::kPlayerRoomMatch;
    net->busyWord = 1;
    net->roundStateReceived = 1;
    Start(step, W::kAdhocTopMenu);
    Run(step);
    EXPECT_EQ(work->matchKind, W::kNoMatch);
    EXPECT_EQ(net->busyWord, 0u);
    EXPECT_EQ(net->roundStateReceived, 0u);
    EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenAdhocTopMenu));
    // The online top menu's choices are not this menu's: answered and ignored.
    AnswersOthersThenRoutes(step, {1u, 2u, 3u, 7u}, c.code, c.next);
  }
}

TEST_F(EdgeStepsTest, TheLeaderboardsLeaveOnlyWithTheirBackEvent) {
  GAME_CNetworkModeStep_RankingBoard step;
  Start(step, W::kRankingBoard);
  Run(step);
  EXPECT_EQ(GetNetworkUIState()->command, uint32_t(NetworkUIState::kOpenLeaderBoardsMenu));
  Lock();
  work->PushEvent(kEdgeSceneClosed, -1, -1);  // stray: only the menu's input is released
  Run(step);
  EXPECT_EQ(InputLock(), 0u);
  EXPECT_EQ(step.phase, 1u);
  EXPECT_EQ(work->stepId, W::kRankingBoard);
  work->PushEvent(60, -1, -1);
  Run(step);
  Run(step);
  EXPECT_EQ(work->stepId, W::kTopmenu);
}

// Online play ends from any menu through End: the lobby is left, the invitation dropped,
// and the main menu follows once the network UI scene has gone.
TEST_F(EdgeStepsTest, EndWaitsForTheSceneToCloseAndAnswersEveryEventMeanwhile) {
  VXSTEAM_CNetworker::Get()->SetInviteState(VXSTEAM_CNetworker::kInviteAccepted);
  GetNetworkUIState()->scenePresent = 1;
  GAME_CNetworkModeStep_End step;
  Start(step, W::kEnd);
  work->PushEvent(9, -1, -1);
  Run(step);
  EXPECT_EQ(VXSTEAM_CNetworker::Get()->GetInviteState(), 0u);
  EXPECT_EQ(GetNetworkUIState()->scenePresent, 0u) << "the scene is dropped";
  for (int frame = 0; frame < 3; ++frame) Run(step);
  EXPECT_EQ(step.phase, 1u);
  Lock();
  work->PushEvent(9, -1, -1);
  work->PushEvent(kEdgeSceneClosed, -1, -1);
  Run(step);
  EXPECT_EQ(InputLock(), 0u);
  EXPECT_EQ(step.uiClosed, 1u);
  Run(step);
  EXPECT_EQ(work->stepId, W::kTaskEndToMainMenu);
}

}  // namespace
