// The player profile, written from the screen's rules by hand: when a skip, a challenger
// or the end of the main object ends it (a pending join holds all but a challenger), that
// it marks the profile as shown, which screen follows, the fighter offsets, the story text
// and its missing label, and the band that shows the off-screen picture.
#include <cstring>
#include <typeinfo>

#include "engine/core/file_slot_table.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/match_screens.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/title_loop.h"
#include "tools/kit/match_screen_packs.h"

namespace {

// Every test starts as a running credit game on the profile's scene number, with a script whose
// two entries only wait. The screen therefore ends through what a test does, not because its main
// object ran out.
class ProfileTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    GAME_GetGameWork().SceneId = SCENE_CProfile::kSceneNumber;
    GAME_GetGameWork().Flags = GAME_CCreditTask::kCreditGame;
    // Entry order matters: "Child" is entry 1, the number the PFChild commands below pass as their
    // argument.
    Load({{{"MainObject", {Ui("Wait", {100})}}, {"Child", {Ui("Wait", {100})}}}, {}});
  }
  static ProfileState& State() { return GAME_CETCManager::GetInstance()->profileState; }
};

// The skip takes two Wait calls. The first answers 0 and only sets skipRequested; the second,
// after the key is released, answers 1, and by then the record is marked and kCreditGame, set in
// SetUp, is cleared.
TEST_F(ProfileTest, ASkipFadesOutAndMarksTheProfileShown) {
  GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[0];
  record.ProfileShown = 0;
  State().Start();
  Press(0, kConfirmKey);
  EXPECT_EQ(State().Wait(), 0u);
  EXPECT_EQ(State().skipRequested, 1u);
  EXPECT_EQ(record.ProfileShown, 0u) << "not before the fade ends";
  Release();
  EXPECT_EQ(State().Wait(), 1u);
  EXPECT_EQ(record.ProfileShown, 1u);
  EXPECT_EQ(GAME_GetGameWork().Flags & GAME_CCreditTask::kCreditGame, 0u);
}

// The main object is deleted and a key is pressed, so two reasons to end are present at once. Wait
// still answering 0, with skipRequested left at 0, shows that kJoining holds back both.
TEST_F(ProfileTest, APendingJoinHoldsTheScreenButAChallengerStillEndsIt) {
  UseCredits();
  State().Start();
  GAME_GetGameWork().Flags |= GAME_CCreditTask::kJoining;
  manager->DeleteObjectByHandle(State().mainObject);
  Frame();
  Press(0, kConfirmKey);
  EXPECT_EQ(State().Wait(), 0u);
  EXPECT_EQ(State().skipRequested, 0u);
  // The pending join was the other side's start: it is settled and ends the screen.
  Press(1, kStartKey);
  uint32_t ended = 0;
  // The test stands in for the layer break here: when a Wait leaves breakState at kBreakStarted,
  // it sets kBreakSignalled for the next Wait to find. The limit of 8 turns a screen that never
  // ends into a failed check instead of a hang.
  for (int frame = 0; frame < 8 && !ended; ++frame) {
    ended = State().Wait();
    if (manager->staticSet.breakState == ETCObjectStatic_CBase::kBreakStarted)
      manager->staticSet.breakState = ETCObjectStatic_CBase::kBreakSignalled;
  }
  EXPECT_EQ(ended, 1u);
  EXPECT_EQ(State().challenger, 1u);
}

// Only arcade looks at the challenger: 0 leads to the stage information, 1 to the character
// select. Versus goes to the title loop even with a challenger set.
TEST_F(ProfileTest, TheNextScreenFollowsTheModeAndAChallenger) {
  struct Case {
    uint32_t mode, challenger;
    const std::type_info* next;
  } cases[] = {{kModeArcade, 0, &typeid(SCENE_CStageInfo)},
               {kModeArcade, 1, &typeid(SCENE_CCharSelect)},
               {kModeScoreAttack, 0, &typeid(SCENE_CTitleLoop)},
               {kModeVersus, 1, &typeid(SCENE_CTitleLoop)}};
  for (const Case& c : cases) {
    GAME_GetGameWork().GameMode = c.mode;
    State().challenger = c.challenger;
    VX_TaskNode* next = NextSceneOf<SCENE_CProfileFactory>();
    // This must stop the test before the next line, since typeid on a dereferenced null pointer
    // throws std::bad_typeid.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), *c.next) << c.mode;
    if (c.next == &typeid(SCENE_CTitleLoop)) {
      EXPECT_EQ(manager->titleLoopState.state, 5) << "the ranking pages";
    }
    // The scene just created is removed so that the next case starts from an empty task list.
    app_.TaskList().DeleteAll();
  }
}

// Ids 17 to 19 and the unset id -1 answer 0 like fighter 0. The second half runs the command for
// fighter 7, whose -90 must arrive in the child's offset.
TEST_F(ProfileTest, FighterOffsets) {
  const struct {
    int32_t fighter;
    float x;
  } cases[] = {{0, 0}, {1, -60}, {4, -80}, {5, -60}, {7, -90}, {9, -50}, {10, -90}, {17, 0}, {18, 0}, {19, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Profile_CBase::FighterOffset(c.fighter), c.x) << c.fighter;
  GAME_GetGameWork().BattleSlot[0].Fighter = 7;
  Load({{{"MainObject", {Ui("PFChildFighterOffset", {1}), Ui("Wait", {100})}}, {"Child", {Ui("Wait", {100})}}}, {}});
  GAME_CETCObjParam* main = Create("MainObject");
  Run(2);
  EXPECT_EQ(GAME_CETCManager::Next(main)->offset.x, -90.0f);
}

TEST_F(ProfileTest, TheStoryShowsTheFightersEntryOrEntryZeroAndIsCutAt511Units) {
  const std::u16string longStory(600, u'A');
  // The texts have 5, 6 and 600 units, so the length alone tells which entry was shown. Fighter 1
  // gets entry 1 with 6 units, fighter 4 has no label here and falls back to entry 0 with 5, and
  // fighter 3 gets entry 2, cut from 600 to 511.
  const kit::Bytes pack = kit::WriteSampleTextPack({{"STORY_DV", u"FIRST"}, {"STORY_KD", u"SECOND"}, {"STORY_IM", longStory}});
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(SCENE_CProfile::kStorySlot, uint32_t(pack.size())), 1);
  std::memcpy(slots->GetBuffer(SCENE_CProfile::kStorySlot), pack.data(), pack.size());
  SCENE_CProfileFactory factory;
  auto* scene = static_cast<SCENE_CProfile*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  const struct {
    int32_t fighter;
    int32_t entry;
    size_t units;
  } cases[] = {{1, 1, 6}, {4, 0, 5}, {3, 2, 511}};
  for (const auto& c : cases) {
    GAME_GetGameWork().BattleSlot[0].Fighter = c.fighter;
    // Build picks storyEntry from the fighter in the battle slot, so it runs again for each case,
    // after the fighter is set and before the text command reads the choice.
    scene->Build();
    EXPECT_EQ(State().storyEntry, c.entry) << c.fighter;
    Load({{{"MainObject", {Ui("PFChildStoryText", {1}), Ui("Wait", {100})}}, {"Child", {Ui("Wait", {100})}}}, {}});
    GAME_CETCObjParam* main = Create("MainObject");
    Run(2);
    GAME_CETCObjParam* story = GAME_CETCManager::Next(main);
    ASSERT_EQ(story->textSlotCount, 1u);
    EXPECT_EQ(story->textSlots[0].flags, 0x20100u);
    const auto* units = reinterpret_cast<const char16_t*>(story->text);
    EXPECT_EQ(std::char_traits<char16_t>::length(units), c.units) << c.fighter;
    manager->ClearSceneLayer();
  }
  slots->FreeAll();
}

TEST_F(ProfileTest, TheBandShowsTargetOneAsTallAsItsScale) {
  Load({{{"MainObject", {Ui("PFChildScreenBand", {1}), Ui("Wait", {100})}}, {"Child", {Ui("Wait", {100})}}}, {}});
  GAME_CETCObjParam* main = Create("MainObject");
  Frame();
  GAME_CETCObjParam* band = GAME_CETCManager::Next(main);
  band->scale = {1.0f, 0.5f};
  std::vector<RecordedCommand> drawn = Frame();
  std::vector<uint32_t> targets;
  int sprites = 0;
  for (const RecordedCommand& c : drawn) {
    if (c.opcode == 0x1014) targets.push_back(c.As<VX_StatePayload>().argument);
    // Whatever is not one of these three opcodes counts as a sprite; 0x1014 is gathered above for
    // the target number it carries.
    if (c.opcode != 0x1014 && c.opcode != 0x1015 && c.opcode != 0x1012) ++sprites;
  }
  EXPECT_EQ(targets, (std::vector<uint32_t>{1}));
  EXPECT_GE(sprites, 1);
  band->scale = {1.0f, 0.0f};
  drawn = Frame();
  sprites = 0;
  for (const RecordedCommand& c : drawn)
    if (c.opcode != 0x1014 && c.opcode != 0x1015 && c.opcode != 0x1012) ++sprites;
  EXPECT_EQ(sprites, 0) << "no band of no height";
  uint32_t args[7] = {};
  EXPECT_EQ(manager->profile.Execute(237, args), 0);
}

}  // namespace
