// Story scripts steering themselves: conditions and their skips, case switches, block
// ends, other events, flags with their reserved split at 400, random numbers and the
// progress commands, run on the story engine against the story state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/fatal_error.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_script.h"
#include "game/modes/story/test/assert_log.h"
#include "tools/kit/event_script.h"

namespace {

using story_test::AssertLog;

// Asks only for the count, with null in place of the list pointer; count starts at 0 so the result
// is defined even if nothing is written.
uint32_t Pending() {
  uint32_t count = 0;
  GetAchievementManager()->GetPending(nullptr, &count);
  return count;
}

// Reads element 0 without looking at the count, so call it only after Pending() has been checked
// to be above zero.
uint32_t FirstPending() {
  uint32_t* numbers = nullptr;
  GetAchievementManager()->GetPending(&numbers, nullptr);
  return numbers[0];
}

// The engine and the compiled bytes are new for each test, but the story object and the game work
// are shared singletons. Whatever a test changes there must be put back in TearDown or by the test
// itself.
class StoryFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_ResetErrorLog();
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    // gameclear records its flags only in story mode, so the mode has to be set before a script
    // runs.
    GAME_GetGameWork().GameMode = kModeStory;
  }
  void TearDown() override {
    engine.StopAll();
    story->Close();
    // Common flags, the scenario and the choice cursor are put back by hand, so that conditions in
    // a later test start from zero.
    std::memset(story->commonFlags.data, 0, story->commonFlags.size);
    story->scenario = 0;
    story->message.choiceCursor = 0;
    GAME_GetGameWork().GameMode = 0;
  }
  // Attaches "mainhead" + source + "mainend" and runs the main event until it ends or
  // waits; answers the slot.
  GAME_CEventSlot& Run(const std::string& source, bool asMain = true) {
    std::string error;
    // A sub event gets a subhead named "s" but is still closed with "mainend", since the same tail
    // is added to both kinds.
    const std::string head = asMain ? "mainhead\n" : "subhead \"s\"\n";
    // The checks here are EXPECT and not ASSERT because gtest's ASSERT returns without a value,
    // which a function that returns a slot reference cannot do.
    EXPECT_TRUE(kit::CompileEventScript(head + source + "mainend\n", kit::EventSet::kStory, &bytes, &error)) << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    GAME_CEventSlot& slot = *engine.GetEvent(engine.StartEvent(asMain ? "mainhead" : "s", 1));
    // One step only: a script that reaches a waitex is still active on return, and the test must
    // step the engine itself to take it further.
    engine.StepAll();
    return slot;
  }
  uint32_t Tmp(uint32_t i) const { return story->tmpValues.data[i]; }

  kit::Bytes bytes;
  GAME_CStoryScript engine;
  GAME_CAdvModeInfo* story = nullptr;
};

// A condition is an operator number followed by pairs of operand kind and value, closed by a 0. In
// "if 5 1 3 1 3 0" the operator is 5 and both operands are the constant 3 (kind 1), so 3 > 3
// fails. Kind 2 reads a tmp value and kind 3 a common flag.
TEST_F(StoryFlow, ExpressionsRunOrSkipTheirSections) {
  struct Case {
    const char* what;
    std::string condition;
    bool runs;
  } cases[] = {
      {"0 with (1, 5), (3, 7): flag 7 clear", "if 0 1 5 3 7 0", false},
      {"0 with (1, 5), (3, 8): flag 8 set", "if 0 1 5 3 8 0", true},
      {"0 with no operands", "if 0 0", true},
      {"1 with (2, 0): tmp 0 is 0", "if 1 2 0 0", true},
      {"2 with no operands", "if 2 0", false},
      {"2 with (1, 0), (4, 3)", "if 2 1 0 4 3 0", true},
      {"4: -1 < 0, signed", "if 4 1 -1 1 0 0", true},
      {"5: 3 > 3", "if 5 1 3 1 3 0", false},
      {"6: 3 <= 3", "if 6 1 3 1 3 0", true},
      {"7: 2 >= 3", "if 7 1 2 1 3 0", false},
      {"8: common 8 = 1", "if 8 3 8 1 1 0", true},
      {"9 is never true", "if 9 1 1 0", false},
      {"ifnot 9 runs", "ifnot 9 1 1 0", true},
      {"ifnot 0 with (1, 5)", "ifnot 0 1 5 0", false},
      {"cmnflag 8 = 1", "if_cmnflag 8 1", true},
      {"localflag 3 = 2", "if_localflag 3 2", true},
      {"localflag 3 = 1", "if_localflag 3 1", false},
      {"tmpflag 0 = 0", "if_tmpflag 0 0", true},
      {"hardware of another platform", "if_hard_PS3", false},
      {"this platform", "if_hard_WIN", true},
      {"debug", "if_debug", false},
      {"no sensor here", "if_sensorenable", false},
  };
  for (const Case& c : cases) {
    // These two stores feed the cases: common flag 8 = 1 makes "if 8 3 8 1 1 0" compare 1 with 1,
    // and local flag 3 = 2 separates the two if_localflag cases.
    story->commonFlags.data[8] = 1;
    story->localFlags.data[3] = 2;
    // Tmp 100 is written inside the section and tmp 101 after it, so a skip that runs past endif
    // shows up as a missing 101.
    GAME_CEventSlot& slot = Run(c.condition + "\nflag_tmp 100 1\nendif\nflag_tmp 101 1\n");
    EXPECT_EQ(Tmp(100), c.runs ? 1u : 0u) << c.what;
    EXPECT_EQ(Tmp(101), 1u) << c.what << ": the lines after the section run";
    EXPECT_EQ(slot.ended, 1u) << c.what;
    // Cleared so that a 1 left by a case that ran cannot answer for the next one.
    story->tmpValues.data[100] = story->tmpValues.data[101] = 0;
  }
}

TEST_F(StoryFlow, ElseEndsATrueSectionAndStartsAFalseOne) {
  Run("if 8 1 1 1 1 0\nflag_tmp 1 1\nelse\nflag_tmp 2 1\nendif\nflag_tmp 3 1\n");
  // Each flag is one decimal digit: 101 means the true section ran, the else section did not, and
  // the line after endif did.
  EXPECT_EQ(Tmp(1) * 100 + Tmp(2) * 10 + Tmp(3), 101u);
  story->tmpValues.data[1] = story->tmpValues.data[3] = 0;
  Run("if 8 1 1 1 2 0\nflag_tmp 1 1\nelse\nflag_tmp 2 1\nendif\nflag_tmp 3 1\n");
  // Now 1 is compared with 2, so only the else section and the last line run: 0 * 100 + 1 * 10 + 1
  // = 11.
  EXPECT_EQ(Tmp(1) * 100 + Tmp(2) * 10 + Tmp(3), 11u);
}

TEST_F(StoryFlow, CasesInARowActAsASwitch) {
  // There is one endif for three conditions: the next if_select closes the section before it. The
  // additions are powers of ten, so a wrong fall-through is readable in the sum; running cases 0
  // and 1 together would give 11.
  const std::string cases =
      "if_select 0\naddflag_tmp 5 1\nif_select 1\naddflag_tmp 5 10\nif_select 2\naddflag_tmp 5 100\nendif\n";
  for (uint32_t choice : {0u, 1u, 2u, 3u}) {
    story->message.choiceCursor = choice;
    story->tmpValues.data[5] = 0;
    Run(cases);
    // Choice 3 matches no case and there is no else, so the value stays 0.
    const uint32_t expected[] = {1, 10, 100, 0};
    EXPECT_EQ(Tmp(5), expected[choice]) << "choice " << choice;
  }
  story->scenario = 3;
  // The first case is skipped, the second sets 3, and the else after a case that ran must be
  // skipped, or the result would be 9.
  Run("if_scenario 2\nflag_tmp 6 2\nif_scenario 3\nflag_tmp 6 3\nelse\nflag_tmp 6 9\nendif\n");
  EXPECT_EQ(Tmp(6), 3u);
}

TEST_F(StoryFlow, RandomValuesStayWithinTheirBound) {
  uint32_t seen = 0;
  for (int i = 0; i < 200; ++i) {
    Run("rand 3\n");
    // The bound itself is a possible result, so four values can come up. This is an ASSERT because
    // the value is used as a shift count on the next line.
    ASSERT_LE(story->randomValue, 3u);
    seen |= 1u << story->randomValue;
  }
  // One bit for each value 0 to 3: all four must have appeared. With 200 evenly spread draws,
  // missing one is practically impossible.
  EXPECT_EQ(seen, 0xFu);
  story->randomValue = 2;
  // A bound of 0 draws nothing and leaves the earlier value, so if_rand still finds the 2 stored
  // above.
  Run("rand 0\nif_rand 2\nflag_tmp 7 1\nendif\n");
  EXPECT_EQ(story->randomValue, 2u);
  EXPECT_EQ(Tmp(7), 1u);
}

// Index 400 is accepted by both commands. Past it the two differ: flag_cmn reports 401 and
// addflag_cmn reports 399, each adding one to the fatal report count.
TEST_F(StoryFlow, FlagsKeepTheirReservedSplitAndTheirStores) {
  const uint32_t before = VX_FatalReportCount();
  Run("flag_cmn 400 3\naddflag_cmn 400 2\n");
  EXPECT_EQ(VX_FatalReportCount(), before);
  EXPECT_EQ(story->commonFlags.data[400], 5);
  Run("flag_cmn 401 1\n");
  EXPECT_EQ(VX_FatalReportCount(), before + 1);
  Run("addflag_cmn 399 1\n");
  EXPECT_EQ(VX_FatalReportCount(), before + 2);
  EXPECT_NE(AssertLog().find("Story::Can Not Use ReserveFlag 401"), std::string::npos);
  EXPECT_NE(AssertLog().find("Story::Can Not Use ReserveFlag 399"), std::string::npos);

  story->localFlags.data[9] = 250;
  // Local flags are bytes: 250 + 10 = 260 keeps 4, and 258 keeps 2. Tmp values are 32-bit words,
  // so -2 is stored as a large unsigned number and adding 3 brings it round to 1.
  Run("addflag_local 9 10\nflag_tmp 4 -2\naddflag_tmp 4 3\nflag_local 8 258\n");
  EXPECT_EQ(story->localFlags.data[9], 4) << "a byte wraps";
  EXPECT_EQ(Tmp(4), 1u) << "a word wraps";
  EXPECT_EQ(story->localFlags.data[8], 2) << "the low byte";

  // Indexes outside the stores do nothing and say so; a condition on one runs its section.
  Run("flag_local 1024 1\naddflag_tmp -1 1\nif_localflag 5000 0\nflag_tmp 10 1\nendif\nif 0 3 1024 0\nflag_tmp 11 1\n"
      "endif\nset_sensorx 2000\n");
  // Both sections ran although their flag does not exist: a condition that cannot be read is not
  // treated as false.
  EXPECT_EQ(Tmp(10), 1u);
  EXPECT_EQ(Tmp(11), 1u);
  EXPECT_NE(AssertLog().find("Story: Str_flag_local ignored: flag 1024"), std::string::npos);
  EXPECT_NE(AssertLog().find("Story: Str_if ignored: flag 1024"), std::string::npos);
  EXPECT_NE(AssertLog().find("Story: Str_set_sensorx ignored: flag 2000"), std::string::npos);
  for (int i : {400, 401, 399}) story->commonFlags.data[i] = 0;
}

TEST_F(StoryFlow, IfReadsAtMostSixOperandPairs) {
  // Six true operands, then a seventh kind that is not 0: the seventh is never read.
  Run("if 0 1 1 1 1 1 1 1 1 1 1 1 1 1 0\nflag_tmp 12 1\nendif\n");
  EXPECT_EQ(Tmp(12), 1u);
}

TEST_F(StoryFlow, BlockEndsReturnFromCallsAndEndTheMainEvent) {
  // The source has its own mainend before the sub block, so the main event ends there. The mainend
  // added by Run comes after subend and is not reached, because subend returns to the line after
  // the call.
  GAME_CEventSlot& slot = Run("call \"sub\"\nflag_tmp 13 1\nmainend\nsubhead \"sub\"\nflag_tmp 14 1\nsubend\n");
  EXPECT_EQ(Tmp(14), 1u);
  EXPECT_EQ(Tmp(13), 1u) << "the sub block's end returned";
  EXPECT_EQ(slot.ended, 1u);
  EXPECT_EQ(story->sceneRequest, 4);

  // Reset so that the request left by the main event above cannot be mistaken for one made by the
  // sub event.
  story->sceneRequest = -1;
  GAME_CEventSlot& sub = Run("flag_tmp 15 1\n", false);
  EXPECT_EQ(sub.ended, 1u);
  EXPECT_EQ(story->sceneRequest, -1) << "only the main event asks for request 4";
}

TEST_F(StoryFlow, CreatedEventsAndTheirNames) {
  const std::string script =
      "create \"w\" \"KKWND_IN_WAKU\"\ncreate \"w\" \"KKWND_IN_WAKU\"\ncreate \"w\" \"other\"\ncreate \"w\" \"other\"\n"
      "waitex 1000\nmainend\nsubhead \"w\"\nwaitex 1000\nsubend\n";
  Run(script);
  int wakus = 0, others = 0;
  for (int32_t i = 0; i < GAME_CEventScriptBase::kSlots; ++i) {
    const GAME_CEventSlot& s = *engine.GetEvent(i);
    // Only active slots count; the event replaced by the second create must not be among them.
    if (!s.active) continue;
    wakus += std::string(s.name.text) == "KKWND_IN_WAKU";
    others += std::string(s.name.text) == "other";
  }
  // Creating "KKWND_IN_WAKU" again replaces the running event, while an ordinary name such as
  // "other" may be held by two events at once.
  EXPECT_EQ(wakus, 1);
  EXPECT_EQ(others, 2);
  Run("create \"w\" \"gone\"\ndelete \"gone\"\nwaitex 1000\nmainend\nsubhead \"w\"\nwaitex 1000\nsubend\n");
  EXPECT_EQ(engine.FindSlotByName("gone"), nullptr);
  // A replaced or deleted event ends as an ended event does: the events it manages end too.
  for (const char* ender : {"create \"w\" \"KKWND_IN_WAKU\"", "delete \"KKWND_IN_WAKU\""}) {
    // The waitex 2 holds the main event back, giving the test time to link the two created events
    // before the ender line runs.
    Run(std::string("create \"w\" \"KKWND_IN_WAKU\"\ncreate \"w\" \"managed\"\nwaitex 2\n") + ender +
        "\nwaitex 1000\nmainend\nsubhead \"w\"\nwaitex 1000\nsubend\n");
    GAME_CEventSlot* owner = engine.FindSlotByName("KKWND_IN_WAKU");
    GAME_CEventSlot* managed = engine.FindSlotByName("managed");
    ASSERT_TRUE(owner && managed);
    // Children are stored as slot indexes, found here as the distance from slot 0. The link is
    // made by hand because the script created the two events independently.
    owner->children[0] = int32_t(managed - engine.GetEvent(0));
    owner->childCount = 1;
    // Run has already made one step; three more carry the main event past its wait and through the
    // ender.
    for (int frame = 0; frame < 3; ++frame) engine.StepAll();
    EXPECT_EQ(engine.FindSlotByName("managed"), nullptr) << ender;
  }
}

TEST_F(StoryFlow, ProgressCommands) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  save->savingBlocked = 0;
  Run("savepoint \"CH_01\"\n");
  EXPECT_EQ(story->saveState, 1u);
  EXPECT_STREQ(story->saveTitle.text, "CH_01");
  // Cleared so that a 0 after the second savepoint proves the command was refused.
  story->saveState = 0;
  save->savingBlocked = 1;
  Run("savepoint \"CH_02\"\n");
  EXPECT_EQ(story->saveState, 0u) << "saving is off";
  save->savingBlocked = 0;

  GAME_CEventSlot& over = Run("gameover\nflag_tmp 20 1\n");
  EXPECT_EQ(story->sceneRequest, 14);
  EXPECT_EQ(over.ended, 1u);
  // The flag line after gameover must not run, since the command ends the event on the spot.
  EXPECT_EQ(Tmp(20), 0u);

  GetAchievementManager()->Clear();
  story->scenario = 3;
  // With argument 1 the command sets two flags for scenario 3: 100 + 3 and 50 + 3. With argument
  // 0, as below, only the first of the pair is set.
  Run("gameclear 1\n");
  EXPECT_EQ(story->commonFlags.data[103], 1);
  EXPECT_EQ(story->commonFlags.data[53], 1);
  EXPECT_EQ(story->sceneRequest, 5);
  story->commonFlags.data[64] = story->commonFlags.data[65] = story->commonFlags.data[66] = 1;
  story->commonFlags.data[67] = 1;
  story->scenario = 4;
  Run("gameclear 0\n");
  EXPECT_EQ(story->commonFlags.data[104], 1);
  EXPECT_EQ(story->commonFlags.data[54], 0) << "without the true ending";
  // The queue was last cleared before both gameclear runs, so this one entry is the total for the
  // two. ASSERT protects the read of element 0 that follows.
  ASSERT_EQ(Pending(), 1u);
  EXPECT_EQ(FirstPending(), 16u);
  // For these scenarios the flag is not 100 plus the number: 18 gives 120, 24 gives 131 and 42
  // gives 155. An achievement of -1 means none may be queued.
  struct Row {
    int32_t scenario;
    int flag;
    int32_t achievement;
  } rows[] = {{18, 120, -1}, {19, 121, 17}, {21, 123, 15}, {23, 125, -1}, {24, 131, -1}, {36, 145, -1}, {42, 155, -1}};
  for (const Row& r : rows) {
    // Emptied for each row, so that the count belongs to that row's scenario alone.
    GetAchievementManager()->Clear();
    story->scenario = r.scenario;
    Run("gameclear 0\n");
    EXPECT_EQ(story->commonFlags.data[r.flag], 1) << r.scenario;
    EXPECT_EQ(Pending(), r.achievement < 0 ? 0u : 1u) << r.scenario;
    if (r.achievement >= 0) {
      EXPECT_EQ(FirstPending(), uint32_t(r.achievement));
    }
  }
  GAME_GetGameWork().GameMode = 0;
  story->scenario = 5;
  Run("gameclear 1\n");
  // Scenario 5 would set flag 100 + 5; outside story mode it stays clear.
  EXPECT_EQ(story->commonFlags.data[105], 0) << "only in story mode";
  EXPECT_EQ(story->sceneRequest, 5);
  GetAchievementManager()->Clear();

  // A checkpoint is counted by its line, once.
  story->scenario = 2;
  // The counters are 4 bytes for each scenario, so scenario 2 lies 8 bytes in.
  const uint32_t at = kSaveProgress + 8;
  CSaveDataManager::GetSaveData()->SetU32(at, 0);
  Run("label \"again\"\ncheckpoint\nflag_tmp 21 1\n");
  Run("label \"again\"\ncheckpoint\nflag_tmp 21 1\n");
  EXPECT_EQ(CSaveDataManager::GetSaveData()->GetU32(at), 1u);
  // Bits are numbered by line from 0: mainhead is 0, label is 1, checkpoint is 2. The second run
  // finds bit 2 already set and leaves the counter at 1.
  EXPECT_EQ(story->checkpointBits[2].data[0], 1u << 2);
  std::memset(story->checkpointBits[2].data, 0, 2);
  CSaveDataManager::GetSaveData()->SetU32(at, 0);
  Run("lockmenu 7\n");
  // The field holds a plain 1 for the argument 7, not the number itself.
  EXPECT_EQ(story->menuLocked, 1u);
}

TEST_F(StoryFlow, VibrationGoesToTheFirstRecordedPlayersPad) {
  // Two pads standing in for pads 0 and 1's battle controllers (their menu places are 2 and 3).
  ScriptedMenuKeys pads[2] = {ScriptedMenuKeys(2), ScriptedMenuKeys(3)};
  VX_SystemManager* system = VX_GetSystemManager();
  // The pads are locals of this test, so the system's own pointers must be back in place before it
  // returns. Keep the checks in between as EXPECT: an early return would leave the system pointing
  // at dead objects.
  GAME_KeyControler* saved[2] = {system->battleKey[0], system->battleKey[1]};
  system->battleKey[0] = &pads[0];
  system->battleKey[1] = &pads[1];
  GAME_GetGameWork().CurrentSide = 1;
  // Modes 6 and -1 are stored as 0, but their value is still passed on: (6, 9) ends as mode 0 with
  // value 9. A negative value is kept as it is.
  struct Case {
    int32_t mode, value;
    uint32_t storedMode;
  } cases[] = {{2, 40, 2}, {5, 7, 5}, {1, 100, 1}, {0, 3, 0}, {6, 9, 0}, {-1, 0, 0}, {3, -5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Run("set_vibration " + std::to_string(c.mode) + " " + std::to_string(c.value) + "\n");
    EXPECT_EQ(pads[1].vibrationMode, c.storedMode);
    EXPECT_EQ(pads[1].vibrationValue, c.value);
  }
  EXPECT_EQ(pads[0].vibrationMode, 0u) << "the other side's pad is left alone";
  EXPECT_EQ(pads[0].vibrationValue, 0);
  GAME_GetGameWork().CurrentSide = 0;
  system->battleKey[0] = saved[0];
  system->battleKey[1] = saved[1];
}

}  // namespace
