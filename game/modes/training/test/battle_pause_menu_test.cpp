// The battle pause menu and the mission command window, from their description: the rows
// each game mode shows, the list's top and the window's height, opening on start while
// pausing is allowed, the close that waits for decide and cancel to be let go, requests the
// battle does not see while it is halted, the mission row's range, and the window of at most
// 50 recipe steps that toggles text and command notation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/shared_services.h"
#include "game/modes/training/battle_pause_menu.h"
#include "game/modes/training/test/training_test_fixture.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"

namespace {

using Menu = CBattlePauseMenu;

uint32_t PauseKey(uint32_t logical) { return GAME_GetButtonMask(logical, 0); }

std::vector<int32_t> ShownIds(const Menu& menu) {
  std::vector<int32_t> ids;
  for (const CMenuItem& row : menu.rows)
    if (row.flags & CMenuItem::kShown) ids.push_back(row.id);
  return ids;
}

class BattlePauseMenuTest : public training_test::TrainingFixture {
 protected:
  void SetUp() override {
    TrainingFixture::SetUp();
    GetUIInputState()->ResetUIState();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.RequestedTopMode = 0;
    work.Flags = 0;
    work.BattleSlot[0].Fighter = 2;
    for (int side = 0; side < 2; ++side) work.PlayerRecord[side].State = 1;
    settings = GAME_GetCurrentSystemSettings();
    savedCount = settings->Challenges[2].count;
    settings->Challenges[2].count = 3;
    *GAME_CMissionModeInfo::GetInstance() = GAME_CMissionModeInfo();
    BATTLE_CObjectManager::GetInstance()->sequence.flags |= BATTLE_CSequence::kFighting;
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    Menu* pause = GetBattlePauseMenu();
    pause->positionResetRequest = pause->samplePlayRequest = pause->lessonRestartRequest = 0;
    pause->challengeDemoRequest = pause->commandDisplay = 0;
    settings->Challenges[2].count = savedCount;
    *GAME_CMissionModeInfo::GetInstance() = GAME_CMissionModeInfo();
    BATTLE_CObjectManager::GetInstance()->sequence.flags &= ~BATTLE_CSequence::kFighting;
    GAME_GetGameWork().RequestedTopMode = 0;
    TrainingFixture::TearDown();
  }
  void Build(uint32_t mode) {
    GAME_GetGameWork().GameMode = mode;
    GetBattlePauseMenu()->BuildItems();
  }
  // One frame: the battle's pause step, then the front end's menus and message window.
  void Frame(uint32_t pressed = 0, uint32_t held = 0) {
    menu[0].pressedMask = pressed;
    menu[0].Hold(held | pressed);
    UpdateBattlePauseMenuOpen();
    CMenuItemManager::UpdateAll();
    GetMessageWindow(0)->Update();
    menu[0].pressedMask = 0;
    menu[0].Hold(0);
  }
  // Start opens the menu; it takes keys 16 frames later, or once the lockout of its last
  // decided close (20 frames, counted while it holds the focus) has run out.
  void Open(uint32_t mode) {
    GAME_GetGameWork().GameMode = mode;
    Frame(PauseKey(5));
    ASSERT_TRUE(IsBattlePauseMenuOpen());
    for (int f = 0; f < 20; ++f) Frame();
  }
  void MoveTo(int32_t id) {
    GetBattlePauseMenu()->cursor = id;
  }

  GAME_CSystemSettings* settings = nullptr;
  uint32_t savedCount = 0;
};

TEST_F(BattlePauseMenuTest, EachGameModeShowsItsOwnRows) {
  struct Case {
    uint32_t mode;
    std::vector<int32_t> ids;
  };
  const std::vector<Case> cases = {
      {kModeArcade, {6, 7, 9, 19, 21}},
      {kModeScoreAttack, {6, 7, 9, 19, 21}},
      {kModeVersus, {6, 7, 8, 9, 19, 21}},
      {kModeReplay, {9, 13, 19, 21}},
      {kModeStory, {6, 7, 9, 14, 19, 21}},
      {kModeNetwork, {21}},
      {kModeTutorial, {0, 1, 6, 7, 9, 15, 16, 19, 21}},
      {kModeChallenge, {0, 3, 4, 5, 6, 7, 9, 17, 19, 21}},
      {kModeLegion, {6, 7, 18, 19, 21}},
      {kModeAbyss, {6, 7, 19, 21}},
      {kModeTraining, {}},
      {kModeGallery, {}},
  };
  for (const Case& c : cases) {
    Build(c.mode);
    EXPECT_EQ(ShownIds(*GetBattlePauseMenu()), c.ids) << "mode " << c.mode;
  }
  // An arcade fight while a ranked match is searched goes back to the network menu instead.
  GAME_GetNetworkModeWork()->stepId = GAME_CNetworkModeWork::kRankBattleWait;
  Build(kModeArcade);
  EXPECT_EQ(ShownIds(*GetBattlePauseMenu()), (std::vector<int32_t>{6, 7, 9, 20, 21}));
}

TEST_F(BattlePauseMenuTest, TheListTopAndWindowHeightFollowTheShownCount) {
  struct Case {
    uint32_t mode;
    int32_t top, height;
  };
  for (const Case& c : {Case{kModeReplay, 280, 94}, Case{kModeAbyss, 280, 94}, Case{kModeChallenge, 160, 334}}) {
    Build(c.mode);
    const Menu* pause = GetBattlePauseMenu();
    for (const CMenuItem& row : pause->rows) EXPECT_EQ(row.y, c.top) << "mode " << c.mode << " row " << row.id;
    EXPECT_EQ(pause->frameRect[3], float(c.height)) << "mode " << c.mode;
    EXPECT_EQ(pause->frameRect[1], float(320 - c.height / 2)) << "mode " << c.mode;
  }
}

TEST_F(BattlePauseMenuTest, TheMissionRowSpansTheFightersMissionsAndHidesWithoutAny) {
  GAME_CMissionModeInfo::GetInstance()->missionNumber = 1;
  Build(kModeChallenge);
  const CMenuItem& row = GetBattlePauseMenu()->rows[Menu::kChallengeChangeMission];
  EXPECT_EQ(row.value, 1);
  EXPECT_EQ(row.min, 0);
  EXPECT_EQ(row.max, 2);
  // A catalogue count past the 20 missions a fighter holds is read as 20.
  settings->Challenges[2].count = 500;
  Build(kModeChallenge);
  EXPECT_EQ(GetBattlePauseMenu()->rows[Menu::kChallengeChangeMission].max, 19);
  settings->Challenges[2].count = 0;
  Build(kModeChallenge);
  EXPECT_FALSE(GetBattlePauseMenu()->rows[Menu::kChallengeChangeMission].flags & CMenuItem::kShown);
  EXPECT_EQ(ShownIds(*GetBattlePauseMenu()).size(), 9u);
}

TEST_F(BattlePauseMenuTest, StartPausesOnlyWhilePausingIsAllowed) {
  GAME_GetGameWork().GameMode = kModeVersus;
  BATTLE_CObjectManager::GetInstance()->sequence.flags &= ~BATTLE_CSequence::kFighting;
  Frame(PauseKey(5));
  EXPECT_FALSE(IsBattlePauseMenuOpen());
  BATTLE_CObjectManager::GetInstance()->sequence.flags |= BATTLE_CSequence::kFighting;
  GAME_GetGameWork().Flags = 0x10000;
  Frame(PauseKey(5));
  EXPECT_FALSE(IsBattlePauseMenuOpen());
  GAME_GetGameWork().Flags = 0;
  Frame(PauseKey(5));
  EXPECT_TRUE(IsBattlePauseMenuOpen());
  EXPECT_EQ(GetBattlePauseMenu()->player, 0);
  EXPECT_TRUE(IsBattleHalted());
  // Pausing stops being allowed: the menu closes over its close animation.
  BATTLE_CObjectManager::GetInstance()->sequence.flags &= ~BATTLE_CSequence::kFighting;
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_FALSE(IsBattlePauseMenuOpen());
}

TEST_F(BattlePauseMenuTest, ADecidedCloseWaitsUntilDecideAndCancelAreLetGo) {
  Open(kModeTutorial);
  MoveTo(Menu::kPositionReset);
  Frame(PauseKey(3));
  EXPECT_EQ(GetBattlePauseMenu()->positionResetRequest, 1u);
  for (int f = 0; f < 30; ++f) Frame(0, PauseKey(3));
  EXPECT_TRUE(IsBattlePauseMenuOpen()) << "decide still held";
  // The request waits while the battle is halted.
  EXPECT_FALSE(IsPositionResetRequested());
  EXPECT_EQ(GetPositionResetRequest(), 1u);
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_FALSE(IsBattlePauseMenuOpen());
  EXPECT_TRUE(IsPositionResetRequested());
  ClearPositionResetRequest();
  EXPECT_FALSE(IsPositionResetRequested());
}

TEST_F(BattlePauseMenuTest, TheLessonRowsLeaveTheirRequestsAndOpeningClearsThem) {
  struct Case {
    int32_t id;
    bool (*requested)();
  };
  for (const Case& c : {Case{Menu::kTutorialSamplePlay, IsTutorialSamplePlayRequested},
                        Case{Menu::kTutorialRestart, IsTutorialRestartRequested}}) {
    Open(kModeTutorial);
    MoveTo(c.id);
    Frame(PauseKey(3));
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_FALSE(IsBattlePauseMenuOpen()) << c.id;
    EXPECT_TRUE(c.requested()) << c.id;
    // Opening again forgets the lesson's requests.
    Open(kModeTutorial);
    EXPECT_FALSE(GetBattlePauseMenu()->samplePlayRequest || GetBattlePauseMenu()->lessonRestartRequest) << c.id;
    Frame(PauseKey(5));
    for (int f = 0; f < 10; ++f) Frame();
  }
}

TEST_F(BattlePauseMenuTest, StartClosesAtOnceAndTheNetworkMatchOffersOnlyExit) {
  Open(kModeNetwork);
  EXPECT_EQ(ShownIds(*GetBattlePauseMenu()), (std::vector<int32_t>{21}));
  EXPECT_EQ(GetBattlePauseMenu()->cursor, Menu::kExit);
  // The hide button does nothing in a network match.
  Frame(PauseKey(6));
  EXPECT_EQ(GetUIHideState()->uiHidden, 0);
  Frame(PauseKey(5));
  for (int f = 0; f < 9; ++f) Frame();
  EXPECT_FALSE(IsBattlePauseMenuOpen());
}

TEST_F(BattlePauseMenuTest, YesToReturnToMainMenuRequestsTheMainMenu) {
  Open(kModeVersus);
  MoveTo(Menu::kReturnToMainMenu);
  Frame(PauseKey(3));
  const MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(MsgWindow_IsOpen(window));
  EXPECT_STREQ(window->request.text.text, "BTPM_ReturnToMainMenuYesNoEx");
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
  // The player answers yes; the menu reads the answer on its next frame.
  GetMessageWindow(0)->Answer(1);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
  Frame();
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 2u);
}

TEST_F(BattlePauseMenuTest, TheMissionWindowShowsAtMostFiftyStepsAndTogglesTheirNotation) {
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  CChallengeCommandListManager* window = GetChallengeCommandListMenu();
  const auto shown = [window] {
    int32_t n = 0;
    for (const CMenuItem& row : window->rows) n += (row.flags & CMenuItem::kShown) ? 1 : 0;
    return n;
  };
  window->BuildItems();
  EXPECT_EQ(shown(), 0);
  for (uint32_t i = 0; i < GAME_CMissionModeInfo::kConditions; ++i)
    mission->AddCondition("5A", ("CLMSN_STEP_" + std::to_string(i)).c_str(), "dummy", 0);
  mission->conditionCount = 60;  // a count past the records is read as 50
  window->BuildItems();
  EXPECT_EQ(shown(), 50);
  EXPECT_STREQ(window->rows[3].label.text, "CLMSN_STEP_3");
  EXPECT_EQ(window->rows[0].linkUp, 49);
  window->Decide();
  EXPECT_EQ(GetCommandDisplaySetting(), 1u);
  EXPECT_STREQ(window->rows[3].label.text, "CLMSN_STEP_3_CMD");
  // The notation outlives the window and the pause menu.
  Open(kModeChallenge);
  EXPECT_EQ(GetCommandDisplaySetting(), 1u);
  window->Decide();
  EXPECT_EQ(GetCommandDisplaySetting(), 0u);
}

}  // namespace
