// The focus stack, the UI input state, the hide mode and the front-end pulse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"

namespace {

// Tests a process-wide stack of focus names, where the top name holds the focus, together with the
// state that acts on it or sits beside it: the override name, the hide mode with its own entry,
// the input block and the pad removal marks. Since this state outlives a test, the fixture resets
// it both before and after each one. Message boxes are diverted into a vector as "caption: text",
// and the tests read fatal errors and warnings from there. The pulse test stands apart: it steps a
// counter and a value of its own.
class FocusStack : public ::testing::Test {
 protected:
  void SetUp() override {
    GetUIInputState()->ResetUIState();
    VX_ResetErrorLog();
    host::SetMessageBoxHook([this](const char* text, const char* caption) { boxes.push_back(std::string(caption) + ": " + text); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it is taken out before the fixture dies; a box raised
    // later would write to a destroyed vector.
    host::SetMessageBoxHook(nullptr);
    GetUIInputState()->ResetUIState();
  }
  std::vector<std::string> boxes;
};

TEST_F(FocusStack, OnlyTheTopNameHoldsTheFocus) {
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "") << "the base is the empty name";
  EXPECT_TRUE(IsUIExclusiveName(VX_String32{}));
  EXPECT_FALSE(IsUIExclusiveName(VX_String32::Of("Menu")));
  PushUIExclusiveName(VX_String32::Of("Menu"));
  EXPECT_TRUE(IsUIExclusiveName(VX_String32::Of("Menu")));
  // The empty name belongs to the base entry, so it loses the focus as soon as another name lies
  // on top.
  EXPECT_FALSE(IsUIExclusiveName(VX_String32{}));
  PushUIExclusiveName(VX_String32::Of("KeyConfigMenu"));
  EXPECT_EQ(IsKeyConfigMenuFocused(), 1);
  EXPECT_EQ(PopUIExclusiveName(VX_String32::Of("KeyConfigMenu")), 1);
  EXPECT_EQ(IsKeyConfigMenuFocused(), 0);
  PushUIExclusiveName(VX_String32::Of("0123456789012345678901234567890123456789"));
  EXPECT_EQ(std::string(GetUIExclusiveName()->c_str()).size(), 31u) << "a long name is cut to 31";
}

TEST_F(FocusStack, NinePushesFitAndTheTenthIsFatal) {
  for (int i = 0; i < 9; ++i) PushUIExclusiveName(VX_String32::Of(("N" + std::to_string(i)).c_str()));
  EXPECT_TRUE(boxes.empty());
  // The base is not counted: after the reset the depth equals the number of pushed names.
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 9);
  PushUIExclusiveName(VX_String32::Of("tenth"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error: PushUIExclusiveName");
  // The refused push changes nothing: the ninth name, N8, stays on top.
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "N8");
}

TEST_F(FocusStack, PopsRemoveTheCallersOwnNameAndTheBaseCannotBePopped) {
  PopUIExclusiveName(VX_String32::Of("Menu"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error: PopUIExclusiveName");
  // Emptied so that the count of 1 below stands for the later warning alone.
  boxes.clear();
  PushUIExclusiveName(VX_String32::Of("Menu"));
  PushUIExclusiveName(VX_String32::Of("Window"));
  // A closer that is not on top takes its own entry out, with a warning; one that holds
  // nothing takes nothing.
  EXPECT_EQ(PopUIExclusiveName(VX_String32::Of("Menu")), 1);
  ASSERT_EQ(boxes.size(), 1u);
  // rfind from position 0 is a prefix test: only the caption is fixed here, not the warning's
  // text.
  EXPECT_EQ(boxes[0].rfind("Continue: ", 0), 0u);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "Window");
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_EQ(PopUIExclusiveName(VX_String32::Of("Other")), 0);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FocusStack, TheInviteOverrideHoldsTheTopWhilePushesGoOnUnderneath) {
  UIExclusiveNameStack* s = GetUIExclusiveNameStack();
  s->overrideName = VX_String32::Of("MsgWindowForInvite");
  s->overrideActive = 1;
  PushUIExclusiveName(VX_String32::Of("Menu"));
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "MsgWindowForInvite");
  EXPECT_EQ(s->depth, 1);
  PopUIExclusiveName(VX_String32::Of("Menu"));
  EXPECT_EQ(s->depth, 0);
  s->overrideActive = 0;
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "");
}

TEST_F(FocusStack, HidingPushesWindowHideOnceAndTheBlockLastsUntilTheReset) {
  SetUIHidden(1, 1);
  // The second call must not push again, because the single show below pops one entry only.
  SetUIHidden(1, 1);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 1);
  EXPECT_STREQ(GetUIExclusiveName()->c_str(), "WindowHide");
  EXPECT_EQ(GetUIHideState()->uiHideOwner, 1);
  SetUIHidden(0, 1);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0);
  SetUIHidden(0, 1);
  EXPECT_EQ(GetUIExclusiveNameStack()->depth, 0) << "showing a shown UI does nothing";

  UIInputState* input = GetUIInputState();
  input->BlockInput();
  EXPECT_EQ(input->IsInputBlocked(), 1);
  input->ClearPadRemoved();
  EXPECT_EQ(input->IsInputBlocked(), 1) << "only a scene change lifts it";
  GetUIInputState()->ResetUIState();
  EXPECT_EQ(input->IsInputBlocked(), 0);
  EXPECT_EQ(GetUIHideState()->uiHideOwner, -100);

  input->SetPadPresent(2, 1);
  input->SetPadPresent(2, 0);
  EXPECT_EQ(input->padRemoved[2], 1);
  input->ClearPadRemoved();
  EXPECT_EQ(input->padRemoved[2], 0);
}

TEST_F(FocusStack, ThePulseEasesTowardsASteppedTargetOverThreeHundredFrames) {
  uint32_t counter = 0;
  float value = 0.0f;
  // The bound is inclusive: 31 calls see the counter at 0 to 30 and leave it at 31.
  for (int i = 0; i <= 30; ++i) StepUIPulse(&counter, &value);
  EXPECT_EQ(value, 0.0f) << "step 0 up to frame 30";
  StepUIPulse(&counter, &value);
  EXPECT_FLOAT_EQ(value, 14.0f) << "frame 31: 1 x 20 x 0.7";
  for (int i = 0; i < 300; ++i) StepUIPulse(&counter, &value);
  counter = 271;
  value = 0.0f;
  StepUIPulse(&counter, &value);
  // Frame 271 lies in step (271 - 1) / 30 = 9, so the target is 9 x 20 = 180; from 0 the value
  // covers 0.7 of the way, to 126.
  EXPECT_FLOAT_EQ(value, 9 * 20 * 0.7f);
  EXPECT_EQ(counter, 272u);
}

}  // namespace
