// The story state: entries by name, speakers and their save words, checkpoints, skill
// counting, the run's life and the key tests' guards and debounces.
#include "game/modes/story/adv_mode_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/story/speaker_codes.h"

namespace {

// Checks the story state through its process-wide instance, mostly by writing its public fields
// and reading back what its methods return or change. A base fixture starts a run before each test
// and closes it afterwards, then clears by hand the checkpoint bits and progress words that tests
// share. A second fixture adds two scripted pads and swaps one in as the acting battle controller,
// so key tests can be stepped frame by frame. Several tests depend on call order: ending a scene,
// closing the run and starting a new one each reset a different part of the state.
VX_String32 Name(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

// The story and the save block outlive the fixture, so a test that changes anything TearDown does
// not cover must put it back itself, as the tests do with common flags, colours and goals.
class StoryState : public ::testing::Test {
 protected:
  void SetUp() override {
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    save = CSaveDataManager::GetSaveData();
  }
  void TearDown() override {
    story->Close();
    // Progress is one 32-bit word per scenario, so scenario 3's count sits at kSaveProgress + 12.
    // Bits and count are cleared together: a bit left set would keep the next test's checkpoint
    // from being counted.
    for (int32_t s = 0; s < GAME_CAdvModeInfo::kScenarios; ++s) {
      std::memset(story->checkpointBits[s].data, 0, story->checkpointBits[s].size);
      save->SetU32(kSaveProgress + 4 * uint32_t(s), 0);
    }
    story->scenario = 0;
  }
  GAME_CAdvModeInfo* story = nullptr;
  CSaveDataBlock* save = nullptr;
};

TEST_F(StoryState, EntryNamesCountTo31Characters) {
  AdvEntry* entry = story->AllocEntry();
  ASSERT_EQ(entry, &story->entries[0]);
  // Marked in use by hand, so the next AllocEntry has to move on to slot 1.
  entry->inUse = 1;
  const std::string name(40, 'n');
  entry->name.Assign(name.c_str());
  // The stored name is cut to 31 characters and the lookup ignores what follows them, so 31 n's
  // plus "xyz" still match. With 30 n's the name is shorter than the stored one and must not match
  // as a prefix.
  EXPECT_EQ(story->FindEntryByName((std::string(31, 'n') + "xyz").c_str()), entry);
  EXPECT_EQ(story->FindEntryByName(std::string(30, 'n').c_str()), nullptr);
  EXPECT_EQ(story->AllocEntry(), &story->entries[1]);
  story->EndScene();
  EXPECT_EQ(story->FindEntryByName(name.c_str()), nullptr);
  EXPECT_EQ(story->AllocEntry(), &story->entries[0]);
  // Freeing entries must not disturb their slot numbers, which stay equal to the array index.
  for (int32_t i = 0; i < GAME_CAdvModeInfo::kEntries; ++i) EXPECT_EQ(story->entries[i].slot, i);
}

// The end of a scene empties the page but keeps the choice the player made, so the next
// scene's script can still branch on it; a new run forgets it.
TEST_F(StoryState, AChoiceOutlivesTheSceneButNotTheRun) {
  story->message.choiceCursor = 2;
  // Ending the scene moves the filter into prevFilter and clears the current one, so 3 is expected
  // there afterwards.
  story->filter = 3;
  story->EndScene();
  EXPECT_EQ(story->message.choiceCursor, 2u);
  EXPECT_EQ(story->prevFilter, 3u);
  EXPECT_EQ(story->filter, 0u);
  story->InitStory();
  EXPECT_EQ(story->message.choiceCursor, 0u);
}

TEST_F(StoryState, ImageIndexAnswersMinusOneForAbsentAndNullNames) {
  story->RegisterIndexName("bg_room", 7, 3);
  // The second registered number comes back through an optional pointer; the later lookups leave
  // it out.
  int32_t second = 0;
  EXPECT_EQ(story->FindIndexByName("bg_room", &second), 7);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(story->FindIndexByName("bg_hall"), -1);
  EXPECT_EQ(story->FindIndexByName(nullptr), -1);
  story->EndScene();
  EXPECT_EQ(story->FindIndexByName("bg_room"), -1);
}

TEST_F(StoryState, SpeakersByCodeAndTheirSaveWords) {
  EXPECT_EQ(GetSpeakerIndex("dv"), 0);
  EXPECT_EQ(GetSpeakerIndex("od"), 26);
  EXPECT_EQ(GetSpeakerIndex("naration"), 39);
  EXPECT_EQ(GetSpeakerIndex("e3"), 44);
  EXPECT_EQ(GetSpeakerIndex("zz"), -1);
  // Same lookup as above, but an unknown code gives the "other" speaker instead of -1, so the
  // result can be used as an index.
  EXPECT_EQ(GetSpeakerIndexOrOther("zz"), kSpeakerOther);
  EXPECT_EQ(GetSpeakerIndexOrOther("tw"), 17);
  EXPECT_EQ(GetSpeakerIndexW(u"other"), 40);
  // The wide lookup does not skip punctuation: "o-d" is not taken for "od".
  EXPECT_EQ(GetSpeakerIndexW(u"o-d"), -1);
  EXPECT_EQ(GetSpeakerIndexW(u"aaaaaaaaaaaaaaaa"), -1);  // 16 characters
  // Distinct codes: every index is found by its own code.
  for (int i = 0; i < kSpeakerCodeCount; ++i) EXPECT_EQ(GetSpeakerIndex(SpeakerCodeTable[i]), i);

  // Maps a speaker index to its 1-based place in the save's colour and voice words. The order
  // differs from the speaker table, and speaker 20, "other" (40) and an unknown speaker (-1) share
  // place 26.
  struct Case {
    int speaker;
    uint32_t position;  // 1 to 26
  } cases[] = {{0, 1}, {17, 18}, {24, 12}, {23, 14}, {26, 19}, {21, 20}, {22, 21},
               {18, 22}, {19, 23}, {29, 24}, {28, 25}, {20, 26}, {40, 26}, {-1, 26}};
  for (const Case& c : cases) {
    // The colour differs per place, so reading a neighbouring word fails the check. Speaker 17 has
    // place 18: its word is at kSaveColours + 68 and holds 0x123468.
    save->SetU32(kSaveColours + 4 * (c.position - 1), 0x123456u + c.position);
    save->SetU32(kSaveSpeakerVoiceSwitches + 4 * (c.position - 1), 0);
    EXPECT_EQ(GetSpeakerTextColor(c.speaker), 0x123456u + c.position) << c.speaker;
    EXPECT_EQ(IsSpeakerVoiceOn(c.speaker), 0) << c.speaker;
    // The switch is tested both off and on, so a fixed answer or a read from another word cannot
    // pass.
    save->SetU32(kSaveSpeakerVoiceSwitches + 4 * (c.position - 1), 1);
    EXPECT_EQ(IsSpeakerVoiceOn(c.speaker), 1) << c.speaker;
  }
  // The loop overwrote colours in the shared save block, so they are set back for later tests.
  CSaveDataManager::GetInstance()->SetColorDefaults(-1);
}

TEST_F(StoryState, ACheckpointCountsOnceAndBadLinesAreIgnored) {
  story->scenario = 3;
  story->PassCheckpoint(9);
  story->PassCheckpoint(9);
  story->PassCheckpoint(8191);
  EXPECT_EQ(save->GetU32(kSaveProgress + 12), 2u);
  EXPECT_EQ(story->checkpointBits[3].data[1], 0x02);
  EXPECT_EQ(story->checkpointBits[3].data[1023], 0x80);
  // One past the last bit of the 1024-byte array. The scenarios 43 and -1 that follow are outside
  // the range at either end; indexing with them would touch memory beyond the arrays.
  story->PassCheckpoint(8192);
  story->scenario = 43;
  story->PassCheckpoint(1);
  story->scenario = -1;
  story->PassCheckpoint(1);
  EXPECT_EQ(save->GetU32(kSaveProgress + 12), 2u);

  // The save carries the bits: checkpoints in area 0, read marks in area 1.
  story->readBits[3].data[0] = 0x5A;
  CSaveDataManager* manager = CSaveDataManager::GetInstance();
  // The percentage is the passed count against the goal: 2 of 4 gives 50.
  manager->goals[3] = 4;
  EXPECT_EQ(manager->GetProgressPercent(3), 50);
  manager->SetDefaults();
  EXPECT_EQ(story->checkpointBits[3].data[1], 0) << "new save data clears the bits";
  manager->goals[3] = 0;
}

TEST_F(StoryState, SkillUsesCountIntoLocalFlags) {
  AdvBattleSettings& b = story->battle;
  story->CountSkillUse(Name("Upper"), 0);  // no counters: nothing
  for (uint32_t f = 0; f < GAME_CAdvModeInfo::kFlags; ++f) ASSERT_EQ(story->localFlags.data[f], 0) << f;
  // Two counters for side 0 with the same name but different flags, to show that the search stops
  // at the first match.
  b.skillCount[0] = 2;
  b.skillName[0][0].Assign("Upper");
  b.skillFlag[0][0] = 10;
  b.skillName[0][1].Assign("Upper");
  b.skillFlag[0][1] = 11;
  story->localFlags.data[10] = 255;
  story->CountSkillUse(Name("Upper"), 0);
  EXPECT_EQ(story->localFlags.data[10], 0) << "a byte wraps past 255";
  EXPECT_EQ(story->localFlags.data[11], 0) << "only the first of two equal names";
  // Side 1 has no counter set up here and side 2 lies past it; neither may reach side 0's flag 10.
  story->CountSkillUse(Name("Upper"), 1);
  story->CountSkillUse(Name("Upper"), 2);
  EXPECT_EQ(story->localFlags.data[10], 0) << "other sides count their own";
}

// Goes through the resets from narrowest to widest: the battle settings, Close, then InitStory,
// and after that the scene reset and the frame update.
TEST_F(StoryState, RunLifeResetsWhatBelongsToTheRun) {
  story->localFlags.data[5] = 9;
  story->tmpValues.data[5] = 9;
  story->commonFlags.data[5] = 9;
  story->battle.finishKind3 = 1;
  story->battle.boss[1] = 1;
  // Finish results must survive this reset so they can be read after the battle; InitStory is what
  // clears them, as checked further down.
  story->battle.Reset();
  EXPECT_EQ(story->battle.finishKind3, 1u) << "a reset keeps the report";
  EXPECT_EQ(story->battle.boss[1], 0);
  EXPECT_EQ(story->battle.timeLimit, -1);
  EXPECT_EQ(story->battle.cpuLevel, 5);
  EXPECT_STREQ(story->battle.skillName[1][15].text, "NoName");
  story->Close();
  EXPECT_EQ(story->tmpValues.data[5], 0u);
  EXPECT_EQ(story->localFlags.data[5], 9) << "local flags wait for the next run";
  EXPECT_EQ(story->active, 0u);
  EXPECT_EQ(story->loadSlot, -1);
  story->InitStory();
  EXPECT_EQ(story->localFlags.data[5], 0);
  EXPECT_EQ(story->commonFlags.data[5], 9) << "common flags belong to the save";
  EXPECT_EQ(story->battle.finishKind3, 0u);
  EXPECT_STREQ(story->battle.finishAction.text, "Non");
  EXPECT_EQ(story->active, 1u);
  EXPECT_EQ(story->sceneRequest, -1);
  // InitStory keeps common flags, so the test has to clear its own mark.
  story->commonFlags.data[5] = 0;

  story->AddBgmPack("bgm_a");
  // With "bgm_a" this makes 11 calls for 10 places; the last one is dropped without overwriting
  // the first.
  for (int i = 0; i < 10; ++i) story->AddBgmPack("bgm_b");
  EXPECT_EQ(story->bgmPackCount, 10u) << "an 11th pack is ignored";
  EXPECT_STREQ(story->packNames.bgm[0].text, "bgm_a");
  story->packNames.common.Assign("cmn");
  story->ResetScene();
  EXPECT_EQ(story->bgmPackCount, 0u);
  EXPECT_STREQ(story->packNames.bgm[0].text, "NoName");
  EXPECT_STREQ(story->packNames.common.text, "cmn") << "the scene reset keeps the common pack";

  story->filterTimer = 30;
  // Update runs one step plus the catch-up steps, 1 + 9 = 10, taking the filter timer from 30 to
  // 20. The click counter counts frames rather than steps, so it rises by one.
  story->catchUpSteps = 9;
  const uint32_t clicks = story->framesSinceClick;
  story->Update();
  EXPECT_EQ(story->filterTimer, 20u) << "ten steps in one frame";
  EXPECT_EQ(story->catchUpSteps, 0u);
  EXPECT_EQ(story->framesSinceClick, clicks + 1);
}

// Needs the base SetUp first, since starting the run sets the state that inputEnabled is then
// changed on.
class StoryKeys : public StoryState {
 protected:
  void SetUp() override {
    StoryState::SetUp();
    savedBattle = VX_GetSystemManager()->battleKey[0];
    VX_GetSystemManager()->battleKey[0] = &acting;
    story->inputEnabled = 1;
  }
  void TearDown() override {
    // The scripted pad is a member of this fixture, so the global pointer must be restored before
    // the fixture is destroyed.
    VX_GetSystemManager()->battleKey[0] = savedBattle;
    StoryState::TearDown();
  }
  // One frame with these logical buttons held on both pads. Only the frame count of the
  // story's frame: its page would take the presses these tests make themselves.
  void Hold(std::initializer_list<uint32_t> buttons) {
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    menu.Hold(mask);
    acting.Hold(mask);
    ++story->framesSinceClick;
  }
  ScriptedMenuKeys menu{0};
  // The acting pad is pad 0's battle key controller; this one takes pad 3's menu place
  // only while the test runs.
  ScriptedMenuKeys acting{3};
  GAME_KeyControler* savedBattle = nullptr;
};

TEST_F(StoryKeys, DecideAndAdvanceWaitTheirFramesSinceTheLastClick) {
  story->framesSinceClick = 0;
  int decided = 0;
  for (int frame = 1; frame <= 45; ++frame) {
    // Held on odd frames and released on even ones, so every odd frame is a new press. The first
    // press at 20 frames or more is frame 21; accepting it restarts the wait, and frame 41 is
    // exactly 20 later.
    Hold(frame % 2 ? std::initializer_list<uint32_t>{1} : std::initializer_list<uint32_t>{});
    if (!story->IsDecidePressed(1)) continue;
    ++decided;
    EXPECT_GE(frame, 20) << "20 frames after the last click";
  }
  EXPECT_EQ(decided, 2) << "frames 21 and 41";

  story->framesSinceClick = 0;
  int advanced = 0;
  for (int frame = 1; frame <= 25; ++frame) {
    // The same pattern with a wait of 10 frames: frame 9 is too early, 11 passes, and 21 is
    // exactly 10 after it.
    Hold(frame % 2 ? std::initializer_list<uint32_t>{2} : std::initializer_list<uint32_t>{});
    if (story->IsAdvancePressed()) ++advanced;
  }
  EXPECT_EQ(advanced, 2) << "frames 11 and 21";
}

TEST_F(StoryKeys, ClosedTestsAnswerNothing) {
  Hold({1});
  EXPECT_EQ(story->IsClickPressed(), 1);
  // An empty frame releases the buttons, so the next Hold counts as a new press.
  Hold({});
  Hold({1, 14});
  EXPECT_EQ(story->IsClickPressed(), 1) << "the click ignores the hide key";
  EXPECT_EQ(story->IsHideHeld(), 1);
  Hold({});
  Hold({2, 14});
  // Well past the advance wait, so a refusal can come from the hide key alone.
  story->framesSinceClick = 50;
  EXPECT_EQ(story->IsAdvancePressed(), 0) << "hidden text does not advance";
  EXPECT_EQ(story->IsButtonPressed(2, 1), 0);
  EXPECT_EQ(story->IsButtonPressed(2, 0), 1) << "unguarded";

  story->inputEnabled = 0;
  Hold({});
  // One frame of presses serves all the checks down to the sensor ones; between them just the
  // guards change. Skip and option menu answer again once unlocked, so a refused test does not use
  // up the press.
  Hold({1, 5, 16});
  EXPECT_EQ(story->IsClickPressed(), 0);
  EXPECT_EQ(story->IsDecidePressed(1), 0);
  EXPECT_EQ(story->IsDecidePressed(0), 1) << "an unguarded decide";
  EXPECT_EQ(story->IsSkipPressed(), 0);
  EXPECT_EQ(story->IsOptionMenuPressed(), 0);
  EXPECT_EQ(story->IsSceneSkipPressed(), 1) << "the scene skip has no input guard";

  story->inputEnabled = 1;
  story->menuLocked = 1;
  EXPECT_EQ(story->IsSkipPressed(), 0);
  EXPECT_EQ(story->IsOptionMenuPressed(), 0);
  story->menuLocked = 0;
  EXPECT_EQ(story->IsSkipPressed(), 1);
  EXPECT_EQ(story->IsOptionMenuPressed(), 1);

  EXPECT_EQ(story->IsSensorEnabled(), 0);
  Hold({1});
  // Button 1 stands in for sensor 0 and reads as 300, even though the sensor itself reports
  // disabled.
  EXPECT_EQ(story->GetSensorValue(0), 300);
  Hold({});
  EXPECT_EQ(story->GetSensorValue(2), 0);
}

}  // namespace
