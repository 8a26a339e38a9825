// The training menu stepped frame by frame with a scripted pad: opening and closing, the
// moves over empty lines, value steps at the ends, actions on left and right, the
// questions and their answers (network waits post events), hiding, and the slot info line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/command_list.h"
#include "game/modes/training/test/training_test_fixture.h"
#include "game/modes/training/training_info.h"
#include "game/modes/training/training_menu_look.h"
#include "game/online/network_mode.h"

namespace {

using T = GAME_CTrainingModeInfo;

using training_test::Training;
// Button numbers are logical ones bound for pad 0. In these tests 3 decides, 4 cancels, 5 is
// start, 7 and 8 move up and down, and 9 and 10 step left and right.
uint32_t Key(uint32_t logical) { return GAME_GetButtonMask(logical, 0); }
int32_t Value(const char* name) { return GetTrainingSettingByName(name); }

// Puts the shared state the menu depends on into a known condition: focus stack, network work,
// requested mode and the fighting flag. All of it outlives a test, so TearDown clears it again.
class TrainingMenuTest : public training_test::TrainingFixture {
 protected:
  void SetUp() override {
    TrainingFixture::SetUp();
    GAME_GetGameWork().RequestedTopMode = 0;
    GetUIInputState()->ResetUIState();
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    // Without this flag pausing is not allowed and start would not open the menu in any of the
    // tests.
    BATTLE_CObjectManager::GetInstance()->sequence.flags |= BATTLE_CSequence::kFighting;
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().RequestedTopMode = 0;
    BATTLE_CObjectManager::GetInstance()->sequence.flags &= ~BATTLE_CSequence::kFighting;
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    TrainingFixture::TearDown();
  }
  // One training frame with these keys pressed (and `held` held) on the player's pad.
  void Frame(uint32_t pressed = 0, uint32_t held = 0) {
    menu[0].pressedMask = pressed;
    // A pressed key also counts as held in its frame, as on a real pad. The exit logic looks at
    // held keys, so the two masks must agree.
    menu[0].Hold(held | pressed);
    Training()->Update();
    menu[0].pressedMask = 0;
    menu[0].Hold(0);
  }
  // Start, then the ten opening frames: the menu takes keys.
  void Open() {
    // The press leaves the countdown at 9, so nine of the following frames finish the opening and
    // the tenth runs with the menu at rest.
    Frame(Key(5));
    for (int f = 0; f < 10; ++f) Frame();
    ASSERT_TRUE(Training()->IsActive());
  }
  // Sets the position directly, without the checks a key press goes through, so a test can also
  // stand on an empty line.
  void GoTo(int32_t page, int32_t line) {
    Training()->page = page;
    Training()->line = line;
  }
  const TrainingSettingRow& Row() const {
    return GetTrainingSettingTable()[Training()->page * 10 + Training()->line];
  }
  void AnswerYes() {
    MsgWindow* window = GetMessageWindow(0);
    ASSERT_TRUE(MsgWindow_IsOpen(window));
    // Answer 1 is yes and 2 is no. The menu acts on it in its next update, so callers run a frame
    // before checking the result.
    window->Answer(1);
  }
};

TEST_F(TrainingMenuTest, StartOpensOverTenFramesAndClosesOverTen) {
  Frame(Key(5));
  EXPECT_TRUE(Training()->IsActive()) << "open (and the battle halted) from the frame of the press";
  EXPECT_EQ(Training()->openingCountdown, 9);
  EXPECT_FLOAT_EQ(Training()->slideOffset, -10.0f);
  // Keys pressed during the countdown are not tried here; the first key comes after it has reached
  // 0.
  for (int f = 0; f < 9; ++f) Frame();
  EXPECT_EQ(Training()->openingCountdown, 0);
  Frame(Key(8));
  EXPECT_EQ(Training()->line, 1) << "keys are taken once the opening is over";
  Frame(Key(5));
  EXPECT_EQ(Training()->closingCountdown, 9);
  // The closing press already counts as one frame and leaves 9. Eight more bring it to 1 with the
  // menu still active, and the ninth clears it.
  for (int f = 0; f < 8; ++f) Frame();
  EXPECT_TRUE(Training()->IsActive());
  Frame();
  EXPECT_FALSE(Training()->IsActive()) << "the open bit clears as the closing countdown runs out";
}

TEST_F(TrainingMenuTest, TheMenuOpensOnlyWhilePausingIsAllowed) {
  BATTLE_CObjectManager::GetInstance()->sequence.flags &= ~BATTLE_CSequence::kFighting;
  Frame(Key(5));
  EXPECT_FALSE(Training()->IsActive()) << "outside the fight";
  BATTLE_CObjectManager::GetInstance()->sequence.flags |= BATTLE_CSequence::kFighting;
  // Both the wait step and its flag are needed to forbid pausing. Further down the step alone goes
  // back to 0 while the flag stays set, and the menu opens.
  GAME_GetNetworkModeWork()->stepId = GAME_CNetworkModeWork::kPlayerTrainingWait;
  GAME_GetNetworkModeWork()->waitFlags = GAME_CNetworkModeWork::kNoPauseInWait;
  Frame(Key(5));
  EXPECT_FALSE(Training()->IsActive()) << "a network wait that forbids pausing";
  GAME_GetNetworkModeWork()->stepId = 0;
  Frame(Key(5));
  EXPECT_TRUE(Training()->IsActive()) << "the flag only counts in the waits";
}

TEST_F(TrainingMenuTest, MovesSkipEmptyLinesAndPagesWrap) {
  Open();
  GoTo(4, 4);
  ASSERT_STREQ(Row().name, "TRI_StaggerRecover");
  Frame(Key(8));
  EXPECT_STREQ(Row().name, "TRI_Close") << "down skips the four empty lines";
  Frame(Key(7));
  EXPECT_STREQ(Row().name, "TRI_StaggerRecover") << "up skips them back";
  GoTo(0, 0);
  // Buttons 15 and 16 turn the page back and forward over pages 0 to 8, from whatever line the
  // cursor is on.
  Frame(Key(15));
  EXPECT_EQ(Training()->page, 8) << "page -1 from 0";
  Frame(Key(16));
  EXPECT_EQ(Training()->page, 0) << "page +1 from 8";
  Frame(Key(10));
  EXPECT_EQ(Training()->page, 1) << "right on a page top turns the page";
  GoTo(0, 6);
  Frame(Key(16));
  EXPECT_EQ(Training()->page, 1);
  EXPECT_EQ(Training()->line, 6) << "after a page change the line may rest on any row until the next frame";
  GoTo(4, 6);
  Frame();
  EXPECT_STREQ(Row().name, "TRI_StaggerRecover") << "resting on an empty line, it moves up";
}

TEST_F(TrainingMenuTest, ValueStepsWrapOffTheEndsAndStopPastThem) {
  // Buttons 17 and 18 step by ten, 9 and 10 by one. A step that starts exactly at an end wraps, so
  // 100 plus ten gives 0. One that starts inside and would pass the end stops there, so 95 plus
  // ten gives 100.
  struct Case {
    const char* row;
    int32_t page, line, start;
    uint32_t key;
    int32_t expected;
  } cases[] = {
      {"TRI_CPULevel", 3, 2, 100, 18, 0},
      {"TRI_CPULevel", 3, 2, 95, 18, 100},
      {"TRI_CPULevel", 3, 2, 5, 17, 0},
      {"TRI_CPULevel", 3, 2, 0, 17, 100},
      {"TRI_HitPointMax1P", 1, 2, 1, 9, 100},
      {"TRI_HitPointMax1P", 1, 2, 100, 10, 1},
      {"TRI_Guard", 3, 4, 4, 10, 0},
      {"TRI_Guard", 3, 4, 2, 18, 2},  // ten-steps move numeric rows only
      // A save may hold anything: a step from its ends stops in range without overflowing.
      {"TRI_CPULevel", 3, 2, INT32_MAX, 10, 100},
      {"TRI_CPULevel", 3, 2, INT32_MIN, 9, 0},
  };
  Open();
  for (const Case& c : cases) {
    GoTo(c.page, c.line);
    ASSERT_STREQ(Row().name, c.row);
    // The start value is stored without being limited, which is how the two extreme integers reach
    // the step. They lie beyond the ends, not on them, so they stop at 100 and 0 instead of
    // wrapping.
    Training()->SetSettingByName(c.row, c.start);
    Frame(Key(c.key));
    EXPECT_EQ(Value(c.row), c.expected) << c.row << " from " << c.start << " with button " << c.key;
  }
}

TEST_F(TrainingMenuTest, LeftAndRightOnAnActionChangeNothing) {
  Open();
  GoTo(5, 7);
  ASSERT_STREQ(Row().name, "TRI_DeleteSlot");
  // The recordings are compared as well as the setting, because running the action would show in
  // the slots and not in the row's own value.
  const uint32_t before = CSaveDataManager::GetSaveData()->GetU32(T::kSlotLengths);
  Frame(Key(10));
  Frame(Key(9));
  EXPECT_EQ(Value("TRI_DeleteSlot"), 0);
  EXPECT_EQ(CSaveDataManager::GetSaveData()->GetU32(T::kSlotLengths), before);
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0)));
}

TEST_F(TrainingMenuTest, DeletingAsksAndEmptiesAllFourSlots) {
  CSaveDataBlock& save = *CSaveDataManager::GetSaveData();
  // All four slots are filled although slot 1 is the active one, so a delete limited to the active
  // slot would fail.
  for (uint32_t k = 0; k < 4; ++k) {
    save.SetU32(T::kSlotLengths + 4 * k, 30);
    save.SetU32(T::kSlotFighters + 4 * k, 2);
  }
  Training()->SetSettingByName("TRI_ActiveSlot", 1);
  Open();
  GoTo(5, 7);
  // Deciding just opens the question; the slots are emptied in the frame after the answer.
  Frame(Key(3));
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "TrainingEtc_DeleteSlot");
  AnswerYes();
  Frame();
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(T::SlotLength(k), -1) << "slot " << k;
    EXPECT_EQ(T::SlotFighter(k), -1) << "slot " << k;
  }
}

TEST_F(TrainingMenuTest, DefaultsWithYesResetTheDummyAndTheRecordings) {
  // The dummy is put into a mode that differs from the default, so the reset must change the
  // running mode and not the stored setting alone.
  Training()->SetEnemyMode(2);
  ASSERT_EQ(Training()->dummyMode, T::kDummyComputer);
  Training()->SetSettingByName("TRI_CPULevel", 80);
  Training()->SetSettingByName("TRI_TWItemA", 3);
  // Byte 8 is the length of slot 2, at four bytes a slot.
  CSaveDataManager::GetSaveData()->SetU32(T::kSlotLengths + 8, 12);
  Open();
  GoTo(0, 4);
  Frame(Key(3));
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "TrainingEtc_SetToDefaultWindow");
  AnswerYes();
  Frame();
  EXPECT_EQ(Training()->dummyMode, T::kDummyIdle) << "through the enemy row's change";
  EXPECT_EQ(Value("TRI_Enemy"), 0);
  // The default is not zero for every row: the level goes back to 50 and the item to 0.
  EXPECT_EQ(Value("TRI_CPULevel"), 50);
  EXPECT_EQ(Value("TRI_TWItemA"), 0);
  EXPECT_EQ(T::SlotLength(2), -1);
}

TEST_F(TrainingMenuTest, ANoAnswerChangesNothing) {
  CSaveDataManager::GetSaveData()->SetU32(T::kSlotLengths, 12);
  Open();
  GoTo(5, 7);
  Frame(Key(3));
  // The slot still holds its 12 frames after the update that reads the answer, so a no is told
  // apart from a closed window with yes.
  GetMessageWindow(0)->Answer(2);
  Frame();
  EXPECT_EQ(T::SlotLength(0), 12);
}

TEST_F(TrainingMenuTest, CancelWaitsUntilDecideAndCancelAreLetGo) {
  Open();
  // Cancel is pressed while decide is still down. The request is noted at once but the closing has
  // to wait.
  Frame(Key(4), Key(3));
  EXPECT_NE(Training()->exitRequest, 0);
  Frame(0, Key(3) | Key(4));
  // Letting go of cancel alone is not enough. Were the closing to start here, the decide key would
  // still be down when the battle resumes.
  Frame(0, Key(3));
  EXPECT_EQ(Training()->closingCountdown, 0) << "decide still held";
  Frame();
  EXPECT_EQ(Training()->closingCountdown, 9) << "both let go: the closing starts";
  GoTo(0, 9);
  for (int f = 0; f < 9; ++f) Frame();
  ASSERT_FALSE(Training()->IsActive());
  Open();
  GoTo(1, 9);
  // Decide on a close line takes the same path as cancel: it notes the request and does not close
  // in that frame.
  Frame(Key(3));
  EXPECT_NE(Training()->exitRequest, 0) << "decide on a close line";
}

TEST_F(TrainingMenuTest, QuestionsInNetworkWaitsPostTheirEvents) {
  // In step 0 a yes sets the requested top mode, 3 for character select and 2 for the main menu,
  // and posts no event. In steps 12 and 21 it posts an event and leaves the mode at 0. The step
  // also chooses the wording of the second question.
  struct Case {
    uint32_t step;
    int32_t line;
    const char* question;
    int32_t event;
    uint32_t topMode;
  } cases[] = {
      {0, 5, "BTPM_CharacterSelectYesNo", -1, 3},
      {0, 6, "BTPM_ReturnToMainMenuYesNo", -1, 2},
      {12, 5, "BTPM_CharacterSelectYesNo", 65, 0},
      {12, 6, "NTWK_DoYouGoBackToNetworkMenu", 66, 0},
      {21, 5, "BTPM_CharacterSelectYesNo", 68, 0},
      {21, 6, "NTWK_DoYouGoBackToRoom", 69, 0},
  };
  for (const Case& c : cases) {
    *GAME_GetNetworkModeWork() = GAME_CNetworkModeWork();
    // Network work, requested mode, training state and focus are all renewed for each case. A
    // leftover event or open menu from the case before would otherwise decide this one.
    GAME_GetNetworkModeWork()->stepId = c.step;
    GAME_GetGameWork().RequestedTopMode = 0;
    *Training() = T();
    GetUIInputState()->ResetUIState();
    Open();
    GoTo(0, c.line);
    Frame(Key(3));
    EXPECT_STREQ(GetMessageWindow(0)->request.text.text, c.question) << "step " << c.step;
    AnswerYes();
    Frame();
    GAME_CNetworkUIEvent first;
    // With an empty queue nothing is popped and the result counts as -1, the value the step 0
    // cases expect.
    const bool posted = GAME_GetNetworkModeWork()->PopEvent(&first);
    EXPECT_EQ(posted ? int(first.code) : -1, c.event) << c.question << " in step " << c.step;
    if (posted) {
      EXPECT_EQ(first.arg1, -1);
    }
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, c.topMode) << c.question << " in step " << c.step;
  }
}

TEST_F(TrainingMenuTest, HidingKeepsTheBattlePausedUntilAKeyShowsTheMenu) {
  Open();
  GoTo(0, 3);
  Frame(Key(3));
  EXPECT_NE(Training()->flags & T::kMenuHidden, 0u);
  // The line must still be 3 afterwards: a hidden menu neither moves nor gives up its hold on the
  // battle.
  Frame(Key(8));
  EXPECT_EQ(Training()->line, 3) << "hidden: no moves";
  EXPECT_TRUE(Training()->IsActive());
  // Start would close a visible menu. While it is hidden the press is used up by showing it, so
  // the menu stays open.
  Frame(Key(5));
  EXPECT_EQ(Training()->flags & T::kMenuHidden, 0u);
  EXPECT_TRUE(Training()->IsActive()) << "start shows the menu again and does not close it";
  Frame(Key(6));
  EXPECT_NE(Training()->flags & T::kMenuHidden, 0u) << "button 6 hides";
  // Cancel shows the hidden menu in the same way as start does.
  Frame(Key(4));
  EXPECT_EQ(Training()->flags & T::kMenuHidden, 0u);
}

TEST_F(TrainingMenuTest, TheSlotRowNamesTheRecordedFighter) {
  struct Case {
    int32_t fighter;
    // Fighter 4 has the code PK. Both -1, an empty slot, and 25, a number outside the roster, must
    // give the NONE text.
    const char* text;
  } cases[] = {{4, "TRI_SlotSave_PK"}, {-1, "TRI_SlotSave_NONE"}, {25, "TRI_SlotSave_NONE"}};
  Open();
  for (const Case& c : cases) {
    // The word is written for slot 3, which is then made the active slot, since the info line
    // describes the active one.
    CSaveDataManager::GetSaveData()->SetU32(T::kSlotFighters + 4 * 3, uint32_t(c.fighter));
    Training()->SetSettingByName("TRI_ActiveSlot", 3);
    GoTo(5, 1);
    // The info line is renewed by the menu's update, so a frame has to pass before its text is
    // read.
    Frame();
    EXPECT_STREQ(GetTrainingInfoLine()->text.text, c.text) << c.fighter;
  }
}

TEST_F(TrainingMenuTest, TheCommandListRowOpensTheListForThePlayersSide) {
  // Two different fighters are set, so the checks can tell the player's list, index 0, from the
  // opponent's, index 1.
  GAME_GetGameWork().BattleSlot[0].Fighter = 2;
  GAME_GetGameWork().BattleSlot[1].Fighter = 4;
  Open();
  GoTo(0, 1);
  Frame(Key(3));
  CCommandListManager* list = GetCommandListManager();
  EXPECT_TRUE(list->IsActive());
  EXPECT_EQ(list->activeList, 0u);
  EXPECT_EQ(list->lists[1].fighter, 4);
  Frame(Key(8));
  EXPECT_EQ(Training()->line, 1) << "the list holds the focus: the menu's keys are dead";
  // The list is still open at this point and is shared with other tests, so it is reset and its
  // focus name taken off the stack.
  list->Reset();
  PopUIExclusiveName(list->focusName);
}

}  // namespace
