// Story save slots in the live save block: the words a save writes (checked against the
// slot's layout as written out by hand), what a load restores and leaves alone, and slots
// a load refuses because a word does not fit the running story: each leaves the story as
// it was and says so in message window 0.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "game/framework/save_block.h"
#include "game/framework/key_config.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/event_manager.h"
#include "tools/kit/event_packs.h"

namespace {

// The slot's layout, in 32-bit words from its start.
constexpr uint32_t kSlotBase = 134672, kSlotBytes = 131184;
constexpr uint32_t kWordUsed = 0, kWordLines = 1, kWordTime = 2, kWordYear = 4, kWordScenario = 18, kWordTitle = 19,
                   kWordLocalFlags = 27, kWordBgmCount = 1051, kWordPackNames = 1052, kWordAvatarCount = 1236,
                   kWordAvatars = 1237, kWordWindowShown = 1432, kWordWindowType = 1433, kWordBacklog = 1434,
                   kWordEvents = 5532;
constexpr uint32_t kBacklogHead = kWordBacklog + (512 + 512 + 512 * 6);

class StorySaveSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_SetErrorLogWriting(0);
    script = kit::SampleStoryScript();
    story = GAME_CAdvModeInfo::GetInstance();
    save = CSaveDataManager::GetSaveData();
    saved.assign(save->bytes + kSlotBase, save->bytes + kSlotBase + 6 * kSlotBytes);
    ASSERT_EQ(Engine().AttachScript(script.data(), script.size()), 1);
    story->InitStory();
    story->scenario = 7;
    ASSERT_GE(Engine().StartEvent("mainhead", 0), 0);
    for (int i = 0; i < 3; ++i) Engine().StepAll();
  }
  void TearDown() override {
    std::memcpy(save->bytes + kSlotBase, saved.data(), saved.size());
    // As the scene change after a story does: the message windows and the save dialog leave
    // their focus names on the stack.
    GetUIInputState()->ResetUIState();
    story->Close();
    story->scenario = 0;
    VX_SetErrorLogWriting(1);
  }
  static GAME_CStoryScript& Engine() { return GAME_CEventManager::GetInstance()->storyEngine; }
  uint32_t Word(uint32_t slot, uint32_t word) const { return save->GetU32(kSlotBase + kSlotBytes * slot + 4 * word); }
  void SetWord(uint32_t slot, uint32_t word, uint32_t value) {
    save->SetU32(kSlotBase + kSlotBytes * slot + 4 * word, value);
  }
  std::string Text(uint32_t slot, uint32_t word) const {
    return reinterpret_cast<const char*>(save->bytes + kSlotBase + kSlotBytes * slot + 4 * word);
  }
  // A story state with something in every part a slot keeps.
  void FillStory() {
    story->localFlags.data[5] = 9;
    story->localFlags.data[1023] = 4;
    story->saveTitle.Assign("CH_TITLE");
    story->packNames.common.Assign("cmn.pac");
    story->packNames.bgm[1].Assign("tune.pac");
    story->bgmPackCount = 2;
    // In place of the sample script's own portrait packs, one with an alternate speaker.
    Adv_CAvatarInfo::GetInstance()->Reset();
    const char* alternates[] = {"pk"};
    ASSERT_EQ(Adv_CAvatarInfo::GetInstance()->AddPack("face_vs.pac", "vs", alternates, 1), 1);
    story->message.windowShown = 1;
    story->message.windowType = 4;
    TextLayoutInfo layout{3, 1, 24, 2, 48, 48};
    story->message.backlog.Add(11, 12, layout);
  }

  std::vector<uint8_t> script;
  std::vector<uint8_t> saved;
  GAME_CAdvModeInfo* story = nullptr;
  CSaveDataBlock* save = nullptr;
};

TEST_F(StorySaveSlots, ASaveWritesTheDocumentedWords) {
  FillStory();
  ASSERT_EQ(story->SaveSlot(2), 1);
  EXPECT_EQ(Word(2, kWordUsed), 1u);
  EXPECT_EQ(Word(2, kWordLines), Engine().LineCount());
  EXPECT_GT(Word(2, kWordTime), 0u) << "the time stamp";
  EXPECT_GE(Word(2, kWordYear), 2024u);
  EXPECT_EQ(Word(2, kWordScenario), 7u);
  EXPECT_EQ(Text(2, kWordTitle), "CH_TITLE");
  EXPECT_EQ(save->GetU8(kSlotBase + kSlotBytes * 2 + 4 * kWordLocalFlags + 5), 9);
  EXPECT_EQ(save->GetU8(kSlotBase + kSlotBytes * 2 + 4 * kWordLocalFlags + 1023), 4);
  EXPECT_EQ(Word(2, kWordBgmCount), 2u);
  EXPECT_EQ(Text(2, kWordPackNames), "cmn.pac") << "the common pack's name comes first";
  EXPECT_EQ(Text(2, kWordPackNames + 8 * (4 + 8 + 1 + 1)), "tune.pac") << "the second music pack";
  EXPECT_EQ(Word(2, kWordAvatarCount), 1u);
  EXPECT_EQ(Text(2, kWordAvatars), "face_vs.pac");
  EXPECT_EQ(Word(2, kWordAvatars + 8), 2u) << "speaker vs";
  EXPECT_EQ(Word(2, kWordAvatars + 9), 4u) << "alternate speaker pk";
  EXPECT_EQ(Word(2, kWordAvatars + 12), 1u) << "one alternate";
  EXPECT_EQ(Word(2, kWordWindowShown), 1u);
  EXPECT_EQ(Word(2, kWordWindowType), 4u);
  EXPECT_EQ(Word(2, kWordBacklog), 11u) << "first text index";
  EXPECT_EQ(Word(2, kWordBacklog + 512), 12u) << "first name index";
  EXPECT_EQ(Word(2, kBacklogHead), 1u);
  EXPECT_EQ(Word(2, kBacklogHead + 1), 0u);
  EXPECT_EQ(Text(2, kWordEvents), "NoName") << "the first event slot's name";
  EXPECT_EQ(Word(2, kWordEvents + 8 + 3), 1u) << "the first event slot is active";
}

TEST_F(StorySaveSlots, ALoadRestoresTheRunButNotTheScenarioTitleOrTime) {
  FillStory();
  const uint32_t line = Engine().GetEvent(0)->line;
  ASSERT_EQ(story->SaveSlot(3), 1);
  story->InitStory();
  Engine().StopAll();
  ASSERT_EQ(Engine().AttachScript(script.data(), script.size()), 1);
  story->scenario = 2;
  story->saveTitle.Assign("OTHER");
  story->message.backlogOpen = 1;
  ASSERT_EQ(story->LoadSlot(3), 1);
  EXPECT_EQ(story->localFlags.data[5], 9);
  EXPECT_EQ(story->localFlags.data[1023], 4);
  EXPECT_STREQ(story->packNames.common.text, "cmn.pac");
  EXPECT_STREQ(story->packNames.bgm[1].text, "tune.pac");
  EXPECT_EQ(story->bgmPackCount, 2u);
  const Adv_CAvatarInfo& avatars = *Adv_CAvatarInfo::GetInstance();
  EXPECT_EQ(avatars.packCount, 1u);
  EXPECT_STREQ(avatars.packs[0].packName.text, "face_vs.pac");
  EXPECT_EQ(avatars.packs[0].altSpeakers[0], 4);
  EXPECT_EQ(story->message.windowType, 4u);
  EXPECT_EQ(story->message.backlog.text[0], 11);
  EXPECT_EQ(story->message.backlogOpen, 0u);
  EXPECT_EQ(Engine().GetEvent(0)->active, 1u);
  EXPECT_EQ(Engine().GetEvent(0)->line, line);
  EXPECT_EQ(story->scenario, 2) << "the caller sets the scenario from word 18";
  EXPECT_STREQ(story->saveTitle.text, "OTHER");
  EXPECT_EQ(MsgWindow_IsOpen(GetMessageWindow(0)), 0);
}

// A slot whose words do not fit: refused, a message window says so, nothing changes.
TEST_F(StorySaveSlots, ASlotThatDoesNotFitTheStoryIsRefusedAndChangesNothing) {
  FillStory();
  ASSERT_EQ(story->SaveSlot(0), 1);
  const uint32_t lines = Engine().LineCount();
  const uint32_t eventLine = kWordEvents + 8 + 6;
  const uint32_t eventDepth = eventLine + 1;
  const struct {
    const char* what;
    uint32_t word, value;
  } cases[] = {
      {"backlog head", kBacklogHead, 512},
      {"backlog tail", kBacklogHead + 1, 700},
      {"event depth", eventDepth, 33},
      {"event line", eventLine, lines},
      {"portrait packs", kWordAvatarCount, 16},
      {"music packs", kWordBgmCount, 11},
      {"window type", kWordWindowType, 6},
      {"another script", kWordLines, lines + 1},
      {"backlog text", kWordBacklog + 3, 0xFFFFFF00u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(story->SaveSlot(0), 1);
    SetWord(0, c.word, c.value);
    story->localFlags.data[5] = 1;
    story->message.windowType = 2;
    const GAME_CEventSlot before = *Engine().GetEvent(0);
    EXPECT_EQ(story->LoadSlot(0), 0);
    EXPECT_EQ(story->localFlags.data[5], 1);
    EXPECT_EQ(story->message.windowType, 2u);
    EXPECT_EQ(Engine().GetEvent(0)->line, before.line);
    EXPECT_EQ(MsgWindow_IsOpen(GetMessageWindow(0)), 1);
    EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "STRPOP_STORYSLOT_BROKEN");
    MsgWindow_ResetAll();
    story->localFlags.data[5] = 9;
    story->message.windowType = 4;
  }
  // A slot of an older game keeps no line count: accepted.
  ASSERT_EQ(story->SaveSlot(0), 1);
  SetWord(0, kWordLines, 0);
  EXPECT_EQ(story->LoadSlot(0), 1);
}

// The save point's dialog played with a pad: the question, the slot list, the overwrite
// question and cancel.
class StorySaveDialog : public StorySaveSlots {
 protected:
  void SetUp() override {
    StorySaveSlots::SetUp();
    for (uint32_t slot = 0; slot < 6; ++slot) SetWord(slot, kWordUsed, 0);
    SetWord(1, kWordUsed, 1);
    story->inputEnabled = 1;
    story->saveSlot = 0;  // the list keeps its cursor from one save point to the next
  }
  void TearDown() override {
    CSaveSequence::GetInstance()->Reset();
    StorySaveSlots::TearDown();
  }
  // One story frame with these logical buttons held.
  void Hold(std::initializer_list<uint32_t> buttons = {}) {
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    menu.Hold(mask);
    story->Update();
  }
  void Press(uint32_t button) {
    Hold({button});
    Hold();
  }
  static MsgWindow* Window() { return GetMessageWindow(0); }
  static std::string Asked() { return MsgWindow_IsOpen(Window()) ? Window()->request.text.text : ""; }
  ScriptedMenuKeys menu{0};
};

constexpr uint32_t kConfirm = 1, kCancel = 2, kDown = 8;

TEST_F(StorySaveDialog, AnEmptySlotIsWrittenAtOnceAUsedOneAsksAndCancelAsksAgain) {
  story->saveState = 2;
  story->tmpValues.data[3] = 7;
  Hold();
  EXPECT_EQ(Asked(), "STRPOP_SAVECHECK");
  EXPECT_EQ(story->tmpValues.data[3], 0u) << "the question clears the temporary values";
  Window()->Answer(1);
  Hold();
  ASSERT_EQ(story->saveState, 4u) << "yes: the slot list";

  // Slot 1 is used: confirm asks before overwriting; no returns to the list on slot 1.
  Press(kDown);
  EXPECT_EQ(story->saveSlot, 1u);
  for (int i = 0; i < 20; ++i) Hold();
  Press(kConfirm);
  EXPECT_EQ(story->saveState, 5u);
  EXPECT_EQ(Asked(), "STRPOP_SAVEWRITECHECK");
  Window()->Answer(2);
  Hold();
  EXPECT_EQ(story->saveState, 4u);
  EXPECT_EQ(story->saveSlot, 1u);
  EXPECT_EQ(Word(1, kWordScenario), 0u) << "not written";

  // Cancel asks the first question again.
  Press(kCancel);
  EXPECT_EQ(Asked(), "STRPOP_SAVECHECK");
  Window()->Answer(1);
  Hold();
  ASSERT_EQ(story->saveState, 4u);

  // Slot 2 is empty: written at once, and the save file is asked for.
  Press(kDown);
  EXPECT_EQ(story->saveSlot, 2u);
  for (int i = 0; i < 20; ++i) Hold();
  Press(kConfirm);
  EXPECT_EQ(story->saveState, 6u);
  EXPECT_EQ(Word(2, kWordUsed), 1u);
  EXPECT_EQ(Word(2, kWordScenario), 7u);
  EXPECT_NE(CSaveSequence::GetInstance()->IsBusy(), 0) << "the save file is written";
  CSaveSequence::GetInstance()->Reset();
  Hold();
  EXPECT_EQ(story->saveState, 7u) << "the dialog has finished";
}

}  // namespace
