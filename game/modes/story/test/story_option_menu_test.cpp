// The story option windows driven through the front-end frame with pad 0's keys, checked
// against the save words they edit: values read again at every opening, steps written at
// once, the seven options' defaults, every speaker's voice switch and text colour (the
// alpha kept), the defaults of one speaker and of all 28 entries, and the leave question
// whose yes asks for the story menus. Then the story's side: start opens the window, and
// while it is open the story takes no keys.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_option_menu.h"

namespace {

using Keys = ScriptedMenuKeys;
using Cues = std::vector<std::string>;

// Save words as the window's text names them (word n at byte 4 n).
constexpr uint32_t kSpeed = 4 * 25, kFrame = 4 * 26, kColourType = 4 * 27, kClearness = 4 * 28,
                   kTranslation = 4 * 85, kBeginner = 4 * 232519, kSkip = 4 * 237945;
uint32_t Voice(int n) { return 4 * (29 + uint32_t(n)); }
uint32_t Colour(int n) { return 4 * (57 + uint32_t(n)); }

class StoryOptionWindows : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Save()->ResetAndDefaults();
    GAME_GetGameWork().RequestedTopMode = 0;
    // The windows keep their cursors from one opening to the next: each test opens them
    // on their first rows.
    for (CMenuItemManager* window : {static_cast<CMenuItemManager*>(story), static_cast<CMenuItemManager*>(characters),
                                     static_cast<CMenuItemManager*>(colour)})
      window->ResetCursor();
  }
  void TearDown() override {
    GAME_GetGameWork().RequestedTopMode = 0;
    MenuHarness::TearDown();
  }
  static CSaveDataManager* Save() { return CSaveDataManager::GetInstance(); }
  static uint32_t Word(uint32_t offset) { return Save()->Live().GetU32(offset); }
  static void SetWord(uint32_t offset, uint32_t v) { Save()->Live().SetU32(offset, v); }
  void Tap(uint32_t mask) {
    Press(mask);
    Frames(9);
  }
  // Frames until the menu takes keys (it ignores them for its first 16).
  void Settle() { Frames(CMenuItemManager::kFirstInputFrame); }
  void MoveTo(CMenuItemManager* menu, int32_t row) {
    for (int i = 0; i < 40 && menu->cursor != row; ++i) Tap(Keys::kDown);
    ASSERT_EQ(menu->cursor, row);
    TakeCues();
  }
  CStoryOptionManager* story = GetStoryOptionManager();
  CCharacterOptionManager* characters = GetCharacterOptionManager();
  CColorWindowManager* colour = GetColorWindowManager();
};

TEST_F(StoryOptionWindows, TheWindowShowsTheSavedValuesAndWritesEveryStepAtOnce) {
  EXPECT_EQ(story->itemCount, 11);
  EXPECT_EQ(characters->itemCount, 28);
  EXPECT_EQ(colour->itemCount, 5);
  EXPECT_EQ(story->priority, 2000);
  EXPECT_EQ(characters->priority, 3000);
  EXPECT_EQ(colour->priority, 30000);
  SetWord(kSpeed, 3);
  SetWord(kClearness, 60);
  OpenStoryOptionMenu(1);
  EXPECT_EQ(IsStoryOptionOpen(), 1);
  EXPECT_EQ(story->rows[0].value, 3);
  EXPECT_EQ(story->rows[3].value, 60);
  Settle();
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kSpeed), 0u) << "the text speed wraps from 3 to 0 and is written at once";
  EXPECT_EQ(TakeCues(), Cues{"zmmse_03.wav"});
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kWindowTransparency));
  Tap(Keys::kLeft);
  EXPECT_EQ(Word(kClearness), 59u);
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kBeginnerMode));
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kBeginner), 1u);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_03.wav"});
  // Start closes the window; it counts as open over its eight closing frames.
  Tap(Keys::kStart);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_00.wav"});
  EXPECT_EQ(IsStoryOptionOpen(), 0);

  // The values of the last visit are not kept: the saved ones are shown.
  SetWord(kSpeed, 2);
  SetWord(kBeginner, 0);
  OpenStoryOptionMenu(1);
  EXPECT_EQ(story->rows[0].value, 2);
  EXPECT_EQ(story->rows[5].value, 0);
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kExit));
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_00.wav"});
  EXPECT_EQ(IsStoryOptionOpen(), 0);
}

TEST_F(StoryOptionWindows, DefaultPutsBackTheSevenOptionsAndNotTheSpeakers) {
  const uint32_t changed[][2] = {{kSpeed, 3},        {kFrame, 0},    {kColourType, 2}, {kClearness, 80},
                                 {kTranslation, 1}, {kBeginner, 1}, {kSkip, 1}};
  for (const auto& w : changed) SetWord(w[0], w[1]);
  SetWord(Colour(4), 0x00102030);
  SetWord(Voice(4), 0);
  OpenStoryOptionMenu(1);
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kDefault));
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_07.wav"});
  const uint32_t defaults[7] = {1, 1, 0, 25, 0, 0, 0};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Word(changed[i][0]), defaults[i]) << "row " << i;
    EXPECT_EQ(story->rows[i].value, int32_t(defaults[i])) << "row " << i << " shows it";
  }
  EXPECT_EQ(Word(Colour(4)), 0x00102030u) << "speaker colours are not story options";
  EXPECT_EQ(Word(Voice(4)), 0u);
  EXPECT_EQ(IsStoryOptionOpen(), 1);
}

TEST_F(StoryOptionWindows, SpeakersHaveAVoiceSwitchAndATextColourWhoseAlphaIsKept) {
  SetWord(Colour(2), 0x7F102030);
  OpenStoryOptionMenu(1);
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kCharacterSetting));
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_04.wav"});
  ASSERT_EQ(characters->active, 1);
  EXPECT_STREQ(characters->rows[18].label.text, "STCH_CharOD");
  EXPECT_STREQ(characters->rows[19].label.text, "STCH_CharSD");
  EXPECT_STREQ(characters->rows[25].label.text, "STCH_CharOTHER");
  EXPECT_STREQ(characters->rows[26].label.text, "STCH_Default");
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(characters, 2));
  Tap(Keys::kRight);
  EXPECT_EQ(Word(Voice(2)), 0u) << "speaker row 2's voice off";

  // The colour window edits the speaker of the row it was opened from.
  Tap(Keys::kDecide);
  ASSERT_EQ(colour->active, 1);
  EXPECT_EQ(colour->speaker, 2);
  EXPECT_EQ(colour->rows[0].value, 0x10);
  EXPECT_EQ(colour->rows[1].value, 0x20);
  EXPECT_EQ(colour->rows[2].value, 0x30);
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(colour, CColorWindowManager::kGreen));
  Tap(Keys::kRight);
  EXPECT_EQ(Word(Colour(2)), 0x7F102130u) << "green one up, the alpha kept";
  ASSERT_NO_FATAL_FAILURE(MoveTo(colour, CColorWindowManager::kDefault));
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_07.wav"});
  EXPECT_EQ(Word(Colour(2)), 0x00FFFFFFu) << "white, alpha 0";
  EXPECT_EQ(Word(Voice(2)), 1u) << "the speaker's voice is back on";
  EXPECT_EQ(colour->rows[1].value, 255);
  EXPECT_EQ(characters->rows[2].value, 0) << "the window below shows it only when opened again";
  ASSERT_NO_FATAL_FAILURE(MoveTo(colour, CColorWindowManager::kExit));
  Tap(Keys::kDecide);
  EXPECT_EQ(colour->active, 0);
  EXPECT_EQ(characters->active, 1);

  // The defaults of every speaker entry of the save, also the two the window does not list.
  for (int n : {3, 26, 27}) SetWord(Colour(n), 0x123456), SetWord(Voice(n), 0);
  Frames(CMenuItemManager::kRegainLockout);
  ASSERT_NO_FATAL_FAILURE(MoveTo(characters, CCharacterOptionManager::kDefault));
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), Cues{"zmmse_07.wav"});
  for (int n : {3, 26, 27}) {
    EXPECT_EQ(Word(Colour(n)), 0x00FFFFFFu) << n;
    EXPECT_EQ(Word(Voice(n)), 1u) << n;
  }
  EXPECT_EQ(characters->rows[3].value, 1);
}

TEST_F(StoryOptionWindows, TheLeaveQuestionsYesAsksForTheStoryMenus) {
  OpenStoryOptionMenu(1);
  Settle();
  ASSERT_NO_FATAL_FAILURE(MoveTo(story, CStoryOptionManager::kReturnToSelect));
  Tap(Keys::kDecide);
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_EQ(MsgWindow_IsOpen(window), 1);
  EXPECT_STREQ(window->request.text.text, "STOP_ReturnToSelectYesNo");
  // No (the second button, where the cursor starts): back to the window.
  Frames(10);
  Tap(Keys::kDecide);
  EXPECT_EQ(MsgWindow_IsOpen(window), 0);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
  Frames(CMenuItemManager::kRegainLockout);
  Tap(Keys::kUp);
  EXPECT_EQ(story->cursor, CStoryOptionManager::kDefault) << "the window takes keys again";
  Tap(Keys::kDown);

  // Yes: the story menus are asked for; the window stays open until the scene ends.
  Tap(Keys::kDecide);
  ASSERT_EQ(MsgWindow_IsOpen(window), 1);
  Frames(10);
  Tap(Keys::kUp);
  Tap(Keys::kDecide);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, CStoryOptionManager::kTopModeStoryMenus);
  EXPECT_EQ(IsStoryOptionOpen(), 1);
}

// The story's keys: the acting pad (pad 0's battle key controller) and the first pad.
class StoryOptionKeys : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    savedBattle = VX_GetSystemManager()->battleKey[0];
    VX_GetSystemManager()->battleKey[0] = &acting;
    adv = GAME_CAdvModeInfo::GetInstance();
    adv->InitStory();
    adv->inputEnabled = 1;
  }
  void TearDown() override {
    adv->Close();
    VX_GetSystemManager()->battleKey[0] = savedBattle;
    MenuHarness::TearDown();
  }
  void Hold(std::initializer_list<uint32_t> buttons) {
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    acting.Hold(mask);
    keys->Hold(mask);
  }
  ScriptedMenuKeys acting{3};
  GAME_KeyControler* savedBattle = nullptr;
  GAME_CAdvModeInfo* adv = nullptr;
};

TEST_F(StoryOptionKeys, StartOpensTheOptionsAndTheStoryTakesNoKeysWhileTheyAreOpen) {
  adv->message.skipQuestion = 1;
  Hold({5});
  EXPECT_EQ(adv->IsOptionMenuPressed(), 0) << "not over the skip question";
  adv->message.skipQuestion = 0;
  EXPECT_EQ(adv->IsOptionMenuPressed(), 1);
  adv->Update();
  EXPECT_EQ(IsStoryOptionOpen(), 1);
  EXPECT_EQ(GetStoryOptionManager()->HasFocus(), 1);

  Hold({});
  Hold({2});
  adv->framesSinceClick = 50;
  EXPECT_EQ(adv->IsAdvancePressed(), 0) << "the text does not advance under the options";
  EXPECT_EQ(adv->IsAutoPressed(), 0);
  Hold({});
  Hold({5});
  EXPECT_EQ(adv->IsOptionMenuPressed(), 0);

  OpenStoryOptionMenu(0);
  CMenuItemManager::CloseAll();
  Hold({});
  Hold({2});
  EXPECT_EQ(adv->IsAdvancePressed(), 1);
}

}  // namespace
