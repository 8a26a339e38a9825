// Backlog, auto mode, skip mode and the scene-skip question of the story's message page.
#include <gtest/gtest.h>

#include <initializer_list>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_option_menu.h"

namespace {

// The save block is addressed in bytes, so word 237945 sits at four times its number.
constexpr uint32_t kSaveSkipUnread = 4 * 237945;

// Entries run from tail, the oldest, up to head, where the next one is written, so their distance
// modulo kEntries is the number held. Open leaves its outputs alone while that number is zero,
// which is why both start at 0.
TEST(StoryBacklog, TheRingKeepsTheNewest511AndPagesByThree) {
  auto backlog = std::make_unique<AdvBacklog>();
  backlog->Clear();
  uint32_t open = 0, view = 0;
  backlog->Open(&open, &view);
  EXPECT_EQ(open, 0u) << "an empty backlog does not open";
  backlog->Add(0, -1, TextLayoutInfo{});
  backlog->Add(1, 7, TextLayoutInfo{});
  backlog->Open(&open, &view);
  EXPECT_EQ(open, 1u);
  EXPECT_EQ(view, backlog->tail) << "two entries: both on the page";
  backlog->ScrollForward(open, &view);
  EXPECT_EQ(view, backlog->tail);
  backlog->ScrollBack(open, &view);
  EXPECT_EQ(view, backlog->tail) << "nothing before the oldest";

  // With the two entries above this makes 600 additions, numbered 0 to 599. Keeping 511 of them
  // drops 0 to 88, so tail lands on 89.
  for (int32_t n = 2; n < 600; ++n) backlog->Add(n, -1, TextLayoutInfo{});
  EXPECT_EQ((backlog->head + AdvBacklog::kEntries - backlog->tail) % AdvBacklog::kEntries, 511u);
  EXPECT_EQ(backlog->text[backlog->tail], 600 - 511) << "the oldest kept";
  backlog->Open(&open, &view);
  EXPECT_EQ(backlog->text[view], 597);
  backlog->ScrollForward(open, &view);
  EXPECT_EQ(backlog->text[view], 597) << "the last page keeps three entries";
  // Only 508 steps separate 597 from 89. The surplus calls check that scrolling stops at tail
  // instead of wrapping round the ring.
  for (int i = 0; i < 600; ++i) backlog->ScrollBack(open, &view);
  EXPECT_EQ(view, backlog->tail);
  // A page shows three entries but a scroll moves by one, from 89 to 90.
  backlog->ScrollForward(open, &view);
  EXPECT_EQ(backlog->text[view], 90);
}

// The story, the save block and the system manager are shared by the whole process, so what a test
// changes in them is put back in TearDown.
class StoryModes : public ::testing::Test {
 protected:
  void SetUp() override {
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->inputEnabled = 1;
    save = CSaveDataManager::GetSaveData();
    skipUnread = save->GetU32(kSaveSkipUnread);
    savedBattle = VX_GetSystemManager()->battleKey[0];
    // The manager now points at a member of this fixture. TearDown must restore the old pointer
    // before the fixture is destroyed, or the pointer would dangle.
    VX_GetSystemManager()->battleKey[0] = &acting;
    // A message fully shown, without voice.
    m().totalChars = m().shownChars = 4;
    m().lineCount = 1;
  }
  void TearDown() override {
    MsgWindow_ResetAll();
    VX_GetSystemManager()->battleKey[0] = savedBattle;
    save->SetU32(kSaveSkipUnread, skipUnread);
    story->commonFlags.data[120] = 0;
    story->Close();
    story->scenario = 0;
  }
  AdvMessageInfo& m() { return story->message; }
  // One frame with these logical buttons held.
  void Frame(std::initializer_list<uint32_t> buttons = {}) {
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    menu.Hold(mask);
    acting.Hold(mask);
    // The story's frame runs the page.
    story->Update();
  }
  // Frames until the message is taken, at most `limit`.
  uint32_t FramesUntilDone(uint32_t limit) {
    // Frames are counted from 1, which leaves 0 free to mean that the limit ran out.
    for (uint32_t f = 1; f <= limit; ++f) {
      Frame();
      if (m().done) return f;
    }
    return 0;
  }

  GAME_CAdvModeInfo* story = nullptr;
  CSaveDataBlock* save = nullptr;
  uint32_t skipUnread = 0;
  ScriptedMenuKeys menu{0};
  ScriptedMenuKeys acting{3};
  GAME_KeyControler* savedBattle = nullptr;
};

// Unvoiced messages count the extra wait twice and voiced ones once: 10 extra frames give 2 * (30
// + 10) + 2 = 82, while a voice of 90 with 15 extra gives 90 + 30 + 15 + 2 = 137.
TEST_F(StoryModes, AutoModeWaitsOutTheVoiceOrSixtyFramesAndTheExtraWait) {
  struct Case {
    int32_t voiceLength;
    uint32_t extraWait, frames;
  };
  // voiceFrame counts from the message start: the unvoiced deadline is 30 + extra wait
  // after it, and the message goes 30 + extra wait frames after that.
  for (const Case& c : {Case{-1, 0, 62}, Case{-1, 10, 82}, Case{90, 0, 122}, Case{90, 15, 137}}) {
    // The message object is the same for each case, so the finished flag and the frame counter
    // have to start again from 0.
    m().done = 0;
    m().autoMode = 1;
    m().voiceFrame = 0;
    m().voiceLength = c.voiceLength;
    m().extraWait = c.extraWait;
    EXPECT_EQ(FramesUntilDone(400), c.frames) << c.voiceLength << " " << c.extraWait;
    EXPECT_EQ(m().TakeDone(), 1u);
    EXPECT_EQ(m().voiceLength, -1);
  }
  m().done = 0;
  m().autoMode = 0;
  m().voiceFrame = 0;
  m().voiceLength = -1;
  EXPECT_EQ(FramesUntilDone(300), 0u) << "without auto mode the page waits for the player";
}

TEST_F(StoryModes, SkipModeStopsAtTextNotReadBefore) {
  m().skipMode = 1;
  m().alreadyRead = 1;
  EXPECT_EQ(FramesUntilDone(1), 1u) << "read text is taken at once";
  m().done = 0;
  m().alreadyRead = 0;
  EXPECT_EQ(FramesUntilDone(5), 0u);
  EXPECT_EQ(m().skipMode, 0u) << "skip mode ends at unread text";

  // alreadyRead is still 0 here, so only this save word can let the message pass. Skip mode must
  // be switched on again because the unread text ended it.
  save->SetU32(kSaveSkipUnread, 1);
  m().skipMode = 1;
  EXPECT_EQ(FramesUntilDone(1), 1u) << "every message counts as read";
  m().done = 0;
  m().choicesShown = 1;
  Frame();
  EXPECT_EQ(m().skipMode, 0u) << "a choice ends skip mode";
}

TEST_F(StoryModes, TheSceneSkipAsksOnlyInTheOpeningWithTheMenuLocked) {
  struct Case {
    int32_t scenario;
    uint32_t locked, flag, asks;
  };
  // The first three cases each break one condition: the menu is free, the scenario is not 18, or
  // flag 120 is already set. The last meets all three and is the only one that asks.
  for (const Case& c : {Case{18, 0, 0, 0}, Case{3, 1, 0, 0}, Case{18, 1, 1, 0}, Case{18, 1, 0, 1}}) {
    MsgWindow_ResetAll();
    story->scenario = c.scenario;
    story->menuLocked = c.locked;
    story->commonFlags.data[120] = uint8_t(c.flag);
    m().sceneSkipQuestion = 0;
    // A frame without buttons comes first, so that button 5 goes down afresh in the next one.
    Frame();
    Frame({5});
    EXPECT_EQ(m().sceneSkipQuestion, c.asks) << c.scenario << " " << c.locked << " " << c.flag;
    EXPECT_EQ(m().IsPromptOpen(), c.asks);
    EXPECT_EQ(IsStoryOptionOpen(), c.locked ? 0 : 1) << "start opens the story options while the menu is free";
    // The first case opens the options. They and their focus entry must be gone before the next
    // case presses start.
    CMenuItemManager::CloseAll();
    GetUIExclusiveNameStack()->depth = 0;
  }
  // A yes ends the story scene and marks the opening skipped.
  GetMessageWindow(0)->Answer(1);
  // The prompt answered here is the one the last case left open, and the story acts on the answer
  // in its next update.
  Frame();
  EXPECT_EQ(story->sceneRequest, 5);
  EXPECT_EQ(story->commonFlags.data[120], 1);
  EXPECT_EQ(m().sceneSkipQuestion, 0u);
}

}  // namespace
