// The menu list and a menu's life cycle through the front-end frame: priority order from
// the first frame, a second open, the delayed close and an open that finishes it, the
// first shown item, the focus a menu pushes and pops by its own name, and the list's
// bound of 100 menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"

namespace {

using Keys = ScriptedMenuKeys;

class MenuList : public MenuHarness {};

TEST_F(MenuList, ALowerPriorityRunsFirstFromTheFirstFrame) {
  std::vector<std::string> order;
  RecordingMenu late, early;
  late.Ring("Late", 2);
  early.Ring("Early", 2);
  late.priority = 1000;
  early.priority = 500;
  late.log = early.log = &order;
  late.flags = early.flags = CMenuItemManager::kNoFocusPush;
  late.SetActive(1);
  early.SetActive(1);
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late"}));
}

// A menu built after the first frame runs in its place; menus of one priority keep the
// order they ran in (the key configuration's left window runs before its right one).
TEST_F(MenuList, AMenuBuiltLaterTakesItsPlaceWithoutReorderingEqualPriorities) {
  std::vector<std::string> order;
  RecordingMenu left, right;
  left.Ring("Left", 2);
  right.Ring("Right", 2);
  left.priority = right.priority = -100;  // before every menu of the program
  for (RecordingMenu* m : {&left, &right}) {
    m->log = &order;
    m->flags = CMenuItemManager::kNoFocusPush;
    m->SetActive(1);
  }
  Frame();
  ASSERT_EQ(order, (std::vector<std::string>{"Left", "Right"}));
  RecordingMenu later;
  later.Ring("Later", 2);
  later.priority = -200;
  later.log = &order;
  later.flags = CMenuItemManager::kNoFocusPush;
  later.SetActive(1);
  order.clear();
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"Later", "Left", "Right"}));
}

TEST_F(MenuList, ASecondOpenDoesNothing) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.SetActive(1);
  menu.SetActive(1);
  EXPECT_EQ(menu.Take(), std::vector<std::string>{"OnOpen"});
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "Options");
}

// Cancel closes a menu with a close delay of 10: OnClose and the pop at once, the window
// drawn on that frame and the nine after it, then the menu is inactive.
TEST_F(MenuList, ADelayedCloseDrawsTenMoreFramesWithoutTheFocus) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.closeDelay = 10;
  menu.SetActive(1);
  Frames(CMenuItemManager::kFirstInputFrame);
  menu.Take();
  const int32_t drawsBefore = menu.draws;
  Press(Keys::kCancel);
  EXPECT_EQ(menu.Take(), (std::vector<std::string>{"Cancel", "OnClose"}));
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_06.wav"});
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0) << "the name leaves at once";
  EXPECT_EQ(menu.active, 1);
  Frames(20);
  EXPECT_EQ(menu.draws - drawsBefore, 10);
  EXPECT_EQ(menu.active, 0);
}

TEST_F(MenuList, AnOpenFinishesAPendingCloseThenOpens) {
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.closeDelay = 10;
  menu.SetActive(1);
  Frames(3);
  menu.SetActive(0);
  Frames(2);
  ASSERT_EQ(menu.closing, 1);
  menu.Take();
  menu.SetActive(1);
  EXPECT_EQ(menu.Take(), std::vector<std::string>{"OnOpen"}) << "no second OnClose";
  EXPECT_EQ(menu.closing, 0);
  EXPECT_EQ(menu.active, 1);
  EXPECT_EQ(menu.frameCount, 0);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
}

TEST_F(MenuList, AMenuOpensOnItsFirstShownItem) {
  RecordingMenu menu;
  menu.Ring("Options", 4);
  menu.rows[0].ClearFlags(CMenuItem::kShown);
  menu.rows[1].ClearFlags(CMenuItem::kShown);
  menu.SetActive(1);
  EXPECT_EQ(menu.cursor, 2);
}

// A menu pops its own name even when another name was pushed over it since.
TEST_F(MenuList, AMenuPopsItsOwnNameAndCloseAllPopsNothing) {
  std::vector<std::string> boxes;
  host::SetMessageBoxHook([&](const char* text, const char*) { boxes.push_back(text); });
  RecordingMenu menu;
  menu.Ring("Options", 3);
  menu.SetActive(1);
  VX_String32 other;
  other.Assign("Other");
  PushUIExclusiveName(other);
  menu.SetActive(0);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "Other");
  EXPECT_EQ(boxes.size(), 1u) << "a warning names the pop under another name";
  menu.SetActive(1);
  menu.Take();
  CMenuItemManager::CloseAll();
  EXPECT_EQ(menu.active, 0);
  EXPECT_TRUE(menu.Take().empty()) << "no OnClose";
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 2) << "the caller resets the stack itself";
  host::SetMessageBoxHook(nullptr);
}

// The list holds 100 menus; the 101st stops start-up with a message that names it.
TEST(MenuListBound, AHundredAndFirstMenuIsFatal) {
  VX_ResetErrorLog();
  std::vector<std::string> boxes;
  host::SetMessageBoxHook([&](const char* text, const char*) { boxes.push_back(text); });
  std::vector<std::unique_ptr<CMenuItemManager>> menus;
  while (CMenuItemManager::GetCount() < CMenuItemManager::kCapacity) menus.push_back(std::make_unique<CMenuItemManager>());
  EXPECT_TRUE(boxes.empty());
  const uint32_t fatal = VX_FatalReportCount();
  CMenuItemManager extra;
  EXPECT_EQ(VX_FatalReportCount(), fatal + 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("more than 100 menus"), std::string::npos) << boxes[0];
  EXPECT_EQ(CMenuItemManager::GetCount(), CMenuItemManager::kCapacity);
  menus.clear();
  host::SetMessageBoxHook(nullptr);
}

}  // namespace
