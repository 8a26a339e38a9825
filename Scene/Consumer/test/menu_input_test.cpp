// A menu's input through the front-end frame with pad 0's keys: the lock-outs after
// opening and after the focus comes back, the key repeat's firing frames and axis locks,
// the end stop and the wrap, the one button handled a frame, the network wait, and the
// flags that keep the focus stack alone and let the repeat wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/online/network_ui.h"

namespace {

using Keys = ScriptedMenuKeys;

class MenuInput : public MenuHarness {
 protected:
  // The frames (from 1) on which the menu noted `call` while `mask` was pressed anew or held.
  std::vector<int> FramesOf(RecordingMenu& menu, const std::string& call, int frames, uint32_t mask, bool pressEachFrame) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      pressEachFrame ? Press(mask) : Frame(mask);
      for (const std::string& c : menu.Take())
        if (c == call) out.push_back(f);
    }
    return out;
  }
  // A ring menu, opened, past its opening lock-out.
  void OpenRing(RecordingMenu& menu, int32_t count, uint32_t menuFlags = 0) {
    menu.Ring("Options", count);
    menu.flags = menuFlags;
    menu.SetActive(1);
    Frames(CMenuItemManager::kFirstInputFrame);
    menu.Take();
    TakeCues();
  }
};

TEST_F(MenuInput, KeysCountFromTheSixteenthFrameAndTwelveFramesAfterTheFocusReturns) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.SetActive(1);
  EXPECT_EQ(FramesOf(menu, "Decide", 16, Keys::kDecide, true), std::vector<int>{16});
  GAME_CMessageBoxParam question;
  MsgWindow_ClearButtons(&question);  // a notice its owner closes: the keys change nothing
  MsgWindow_Open(GetMessageWindow(0), question);
  EXPECT_TRUE(FramesOf(menu, "Decide", 20, Keys::kDecide, true).empty()) << "the window holds the focus";
  MsgWindow_Close(GetMessageWindow(0));
  EXPECT_EQ(FramesOf(menu, "Decide", 12, Keys::kDecide, true), std::vector<int>{12});
}

TEST_F(MenuInput, AHeldKeyRepeatsOnOneTwelveSixteenUpTo116ThenEveryOddFrame) {
  RecordingMenu menu;
  OpenRing(menu, 3, CMenuItemManager::kRepeatWraps);
  std::vector<int> expected = {1};
  for (int f = 12; f <= 116; f += 4) expected.push_back(f);
  for (int f = 121; f <= 130; f += 2) expected.push_back(f);
  EXPECT_EQ(FramesOf(menu, "OnDirection 1", 130, Keys::kDown, false), expected);
}

// Left held shuts up out; up counts again from the eighth frame after left's last frame.
TEST_F(MenuInput, OneAxisShutsTheOtherOutForEightFrames) {
  RecordingMenu menu;
  OpenRing(menu, 3, CMenuItemManager::kRepeatWraps);
  Frames(3, Keys::kLeft);
  EXPECT_TRUE(FramesOf(menu, "OnDirection 0", 5, Keys::kLeft | Keys::kUp, false).empty());
  EXPECT_EQ(FramesOf(menu, "OnDirection 0", 10, Keys::kUp, false), std::vector<int>{8});
}

TEST(MenuKeyRepeatUnit, TheLaterKeyOfAnAxisWinsAndAFreshPressOnBothAxesGivesLeftOrRight) {
  struct Case {
    int up, down, left, right;
    int32_t direction;
  } const cases[] = {
      {0, 0, 1, 1, MenuKeyRepeat::kRight},
      {1, 1, 0, 0, MenuKeyRepeat::kDown},
      {1, 0, 1, 0, MenuKeyRepeat::kLeft},
      {0, 1, 0, 1, MenuKeyRepeat::kRight},
  };
  for (const Case& c : cases) {
    MenuKeyRepeat r;
    r.Update(c.up, c.down, c.left, c.right, 0);
    EXPECT_EQ(r.direction, c.direction);
    EXPECT_EQ(r.heldFrames, 1);
  }
  MenuKeyRepeat r;
  r.Update(0, 1, 0, 0, 1);
  EXPECT_EQ(r.waitRelease, 1) << "a reset waits for release";
  r.Update(0, 1, 0, 0, 0);
  EXPECT_EQ(r.direction, MenuKeyRepeat::kNone) << "still held";
  r.Update(0, 0, 0, 0, 0);
  r.Update(0, 1, 0, 0, 0);
  EXPECT_TRUE(r.IsDownFired());
}

// Holding down stops on the last row of a ring; a new press wraps. With the wrap flag the
// held key goes round.
TEST_F(MenuInput, HoldingDownStopsAtTheLastRowUnlessTheMenuWraps) {
  for (uint32_t wraps : {0u, uint32_t(CMenuItemManager::kRepeatWraps)}) {
    RecordingMenu menu;
    OpenRing(menu, 5, wraps);
    std::vector<int32_t> cursors;
    for (int f = 0; f < 40; ++f) {
      Frame(Keys::kDown);
      if (cursors.empty() || cursors.back() != menu.cursor) cursors.push_back(menu.cursor);
    }
    if (wraps) {
      EXPECT_EQ(cursors, (std::vector<int32_t>{1, 2, 3, 4, 0, 1, 2, 3, 4}));
    } else {
      EXPECT_EQ(cursors, (std::vector<int32_t>{1, 2, 3, 4}));
      Frame();  // released
      Press(Keys::kDown);
      EXPECT_EQ(menu.cursor, 0) << "a new press wraps";
    }
    const std::vector<std::string> cues = TakeCues();
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.front(), "zmmse_02.wav");
    menu.SetActive(0);
  }
}

// Only the first pressed button of the order 3, 4, 9, 10, 11, 14, 15, 16, 17, 18, 5, 6, 20
// is handled.
TEST_F(MenuInput, OneButtonIsHandledAFrame) {
  RecordingMenu menu;
  OpenRing(menu, 3);
  menu.flags = CMenuItemManager::kCancelKeepsOpen;
  struct Case {
    uint32_t mask;
    std::vector<std::string> calls;
  } const cases[] = {
      {Keys::kDecide | Keys::kCancel, {"Decide"}},
      {Keys::kCancel | Keys::kStart, {"Cancel"}},
      {1u << 12, {"OnButton11"}},
      {1u << 15, {"OnButton14"}},
      {(1u << 18) | (1u << 19), {"OnPage 0"}},
      {(1u << 19) | Keys::kStart, {"OnPage 1"}},
      {(1u << 16) | (1u << 17), {"OnButton17"}},
      {(1u << 17) | Keys::kBack, {"OnButton18"}},
      {Keys::kStart | Keys::kBack, {"OnStart"}},
      {Keys::kBack | (1u << 21), {"OnButton6"}},
      {1u << 21, {"OnButton20"}},
  };
  for (const Case& c : cases) {
    Press(c.mask);
    EXPECT_EQ(menu.Take(), c.calls);
    Frame();
  }
  menu.flags |= CMenuItemManager::kButton6Cancels;
  Press(Keys::kBack);
  EXPECT_EQ(menu.Take(), std::vector<std::string>{"Cancel"});
}

TEST_F(MenuInput, ANetworkMenuWaitsWhileANetworkRequestIsPending) {
  RecordingMenu menu;
  menu.Ring("Network", 3);
  menu.waitsForNetworkUI = 1;
  GetNetworkUIState()->inputLock = 1;
  menu.SetActive(1);
  EXPECT_EQ(GetNetworkUIState()->inputLock, 0) << "opening clears the request";
  Frames(CMenuItemManager::kFirstInputFrame);
  GetNetworkUIState()->inputLock = 1;
  EXPECT_TRUE(FramesOf(menu, "Decide", 5, Keys::kDecide, true).empty());
  GetNetworkUIState()->inputLock = 0;
  EXPECT_EQ(FramesOf(menu, "Decide", 1, Keys::kDecide, true), std::vector<int>{1});
}

// Flag 0x1: the stack is left alone, and the menu hears keys only while its name is on top.
TEST_F(MenuInput, AMenuThatPushesNothingHearsKeysOnlyUnderItsOwnName) {
  RecordingMenu menu;
  menu.Ring("Quiet", 3);
  menu.flags = CMenuItemManager::kNoFocusPush;
  menu.SetActive(1);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  Frames(40);
  EXPECT_TRUE(FramesOf(menu, "Decide", 3, Keys::kDecide, true).empty());
  VX_String32 quiet;
  quiet.Assign("Quiet");
  PushUIExclusiveName(quiet);
  Frames(CMenuItemManager::kRegainLockout);
  EXPECT_EQ(FramesOf(menu, "Decide", 1, Keys::kDecide, true), std::vector<int>{1});
  menu.SetActive(0);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
}

// Left on a value row without links steps its own value, with its sound and operation;
// a silent row steps without a sound.
TEST_F(MenuInput, LeftAndRightStepTheValueOfARowWithoutLinks) {
  RecordingMenu menu;
  OpenRing(menu, 2);
  CMenuItem& row = menu.rows[0];
  row.Set("VOLUME", 5, 9, 0, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, 1, 1, 100, 100, 400, 36, nullptr, 0);
  row.SetFlags(CMenuItem::kSteps);
  Press(Keys::kLeft);
  EXPECT_EQ(row.value, 4);
  EXPECT_EQ(row.leftFlash, 2) << "started at 1 and counted on the same frame";
  EXPECT_EQ(menu.Take(), (std::vector<std::string>{"OnDirection 2", "OnValueChanged 0", "OnLeftPressed"}));
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_03.wav"});
  row.SetFlags(CMenuItem::kSilent);
  Frame();
  Press(Keys::kRight);
  EXPECT_EQ(row.value, 5);
  EXPECT_TRUE(TakeCues().empty());
}

}  // namespace
