// The front-end frame and the scene-change reset: a reset with a menu, a window and the
// hide mode open returns everything to rest; while the UI is hidden only the hint runs
// until its owner shows the UI again; the play-time and training-time counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"

namespace {

using Keys = ScriptedMenuKeys;

// Runs scripted front-end frames through the menu harness and checks the focus stack, the hide
// state, the input state and the saved counters, which the front end reaches through global
// accessors.
class FrontEndFrame : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    // Both keys carry the same text, so the hint has letters to draw whichever of the two is
    // looked up.
    Localize({{"MenuHideCancelSTEAM", u"Show"}, {"MenuHideCancel", u"Show"}});
  }
  CSaveDataManager* save = CSaveDataManager::GetInstance();
};

TEST_F(FrontEndFrame, ASceneChangeReturnsMenusWindowsAndTheHiddenUIToRest) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.SetActive(1);
  GAME_CMessageBoxParam question;
  MsgWindow_Open(GetMessageWindow(0), question);
  GAME_CMessageBoxParam invite;
  MsgWindow_Open(GetMessageWindow(1), invite);
  SetUIHidden(1, 0);
  GetUIInputState()->BlockInput();
  Frames(3);
  // The menu, window 0 and the hide mode each hold one name; window 1 takes the override instead,
  // so it adds nothing to the depth.
  ASSERT_EQ(GetUIExclusiveNameStack()->depth, 3);
  GetUIInputState()->ResetUIState();
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  EXPECT_EQ(GetUIExclusiveNameStack()->overrideActive, 0);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "");
  for (int32_t w = 0; w < 2; ++w) {
    EXPECT_EQ(GetMessageWindow(w)->open, 0);
    // No frame runs after the reset, so the windows must be at their closed size at once.
    EXPECT_EQ(GetMessageWindow(w)->width, MsgWindow::kClosedSize);
  }
  EXPECT_EQ(menu.active, 0);
  EXPECT_EQ(GetUIHideState()->uiHidden, 0);
  EXPECT_EQ(GetUIHideState()->uiHideOwner, -100);
  EXPECT_EQ(GetUIInputState()->inputBlocked, 0);
}

// Hidden, neither menus nor windows run; the owner's button shows the UI again (a later
// SetUIHidden(0) then does nothing).
TEST_F(FrontEndFrame, WhileTheUIIsHiddenOnlyTheHintRunsUntilTheOwnersButton) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.SetActive(1);
  MsgWindow* window = GetMessageWindow(0);
  GAME_CMessageBoxParam notice;
  // Without buttons the notice has nothing for the later kStart press to answer, so it is still
  // open when the UI returns.
  MsgWindow_ClearButtons(&notice);
  MsgWindow_Open(window, notice);
  SetUIHidden(1, 0);
  // Taken after hiding, so any frame the menu or window runs from here on shows as a difference.
  const int32_t frames = menu.frames, windowFrames = window->frameCounter;
  Frames(30);
  EXPECT_EQ(menu.frames, frames);
  EXPECT_EQ(window->frameCounter, windowFrames);
  int hintTexts = 0;
  for (const RecordedCommand& c : frameCommands) {
    ASSERT_EQ(c.opcode, uint32_t(kCmdPolygon)) << "nothing but the hint is drawn";
    hintTexts += c.As<VX_PolygonPayload>().layer == 94;
  }
  EXPECT_GT(hintTexts, 0);
  Press(Keys::kStart);
  EXPECT_EQ(GetUIHideState()->uiHidden, 0);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindow");
  // A second pop here would take the window's own name and leave "Options" on top.
  SetUIHidden(0, 0);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindow") << "nothing more to show";
  Frame();
  // Exactly one more: the window did not advance during the press that showed the UI, only in the
  // frame after it.
  EXPECT_EQ(window->frameCounter, windowFrames + 1);
}

TEST_F(FrontEndFrame, PlayTimeStopsAt792000AndIdleTrainingRestartsItsCounter) {
  // One below the limit: three frames would reach 792002 if the counter did not stop.
  save->SetAchievementStat(12, 791999);
  Frames(3);
  EXPECT_EQ(save->GetAchievementStat(12), 792000u);
  GAME_GetGameWork().GameMode = kModeTraining;
  save->SetAchievementStat(7, 100);
  Frame();
  EXPECT_EQ(save->GetAchievementStat(7), 101u);
  EXPECT_EQ(GetUIInputState()->trainingIdleFrames, 1);
  // Set close to the limit to save running 54,000 frames: the next frame makes it 53999 and still
  // counts, the one after reaches 54000 and clears stat 7.
  GetUIInputState()->trainingIdleFrames = 53998;
  Frame();
  EXPECT_EQ(save->GetAchievementStat(7), 102u);
  Frame();
  EXPECT_EQ(GetUIInputState()->trainingIdleFrames, 54000);
  EXPECT_EQ(save->GetAchievementStat(7), 0u) << "54,000 frames without an action";
  // Outside training a single frame clears both the stat, here from 50, and the idle count.
  GAME_GetGameWork().GameMode = 0;
  save->SetAchievementStat(7, 50);
  Frame();
  EXPECT_EQ(save->GetAchievementStat(7), 0u);
  EXPECT_EQ(GetUIInputState()->trainingIdleFrames, 0);
}

}  // namespace
