// The mission runtime on a fake battle: the simple rules with their resets and timings,
// the combo recipe's keywords, flags, break and hold, and the demos' inputs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"

namespace {

using Mission = GAME_CMissionModeInfo;
using World = GAME_IMissionWorld;

// Holds one side's answers to the runtime's questions. Index 0 is the player and index 1 the
// enemy. The defaults describe a fighter at rest: one air action left, full health at 10000, no
// contact and no state bits, so a case sets just what it is about.
struct FakeFighter {
  std::string action;
  uint32_t state = 0, facing = 0, movement = 0, extra = 0;
  int32_t contact = 0, airLeft = 1, comboHits = 0, comboEnded = 0, primer = 1, burst = 0, gauge = 0;
  int32_t character = 0, health = 10000;
  std::string attacker;
};

// Stands in for the battle: each query reads a plain field, so a test changes the world by
// assignment between two calls of the runtime. The name queries return pointers into the fighter's
// strings, which stay valid until that string is assigned again.
class FakeWorld : public World {
 public:
  FakeFighter f[2];
  std::map<std::string, int32_t> objects;  // name -> count (any player)
  int32_t phase = 3;
  bool unlimited = false;

  bool HasFighter(int) const override { return true; }
  const char* ActionName(int s) const override { return f[s].action.c_str(); }
  uint32_t StateFlags(int s) const override { return f[s].state; }
  uint32_t Facing(int s) const override { return f[s].facing; }
  uint32_t MovementFlags(int s) const override { return f[s].movement; }
  uint32_t ExtraStateFlags(int s) const override { return f[s].extra; }
  int32_t ContactWord(int s) const override { return f[s].contact; }
  int32_t AirActionsLeft(int s) const override { return f[s].airLeft; }
  int32_t ComboHitCount(int s) const override { return f[s].comboHits; }
  int32_t ComboEnded(int s) const override { return f[s].comboEnded; }
  int32_t GuardPrimer(int s) const override { return f[s].primer; }
  int32_t BurstKind(int s) const override { return f[s].burst; }
  int32_t GaugeValue(int s) const override { return f[s].gauge; }
  int32_t Character(int s) const override { return f[s].character; }
  int32_t HealthRatio(int s) const override { return f[s].health; }
  const char* LastAttackerName(int s) const override { return f[s].attacker.c_str(); }
  // The lookup is guarded by count because at() throws on a missing name. An entry with the value
  // 0 counts as no object.
  bool HasObject(const char* name, int) const override { return objects.count(name) && objects.at(name) > 0; }
  // The age limit and the player are ignored, so an object placed here is young enough for any
  // limit a rule passes.
  int32_t CountObjectsYoungerThan(const char* name, int, uint32_t) const override {
    return objects.count(name) ? objects.at(name) : 0;
  }
  int32_t RoundPhase() const override { return phase; }
  bool UnlimitedJumps() const override { return unlimited; }
};

class MissionRuntime : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so world_ and m_ start fresh, but the game mode and
  // the world pointer are shared by the whole process. TearDown must clear the pointer because
  // world_ dies with the fixture.
  void SetUp() override {
    GAME_GetGameWork().GameMode = kModeTutorial;
    Mission::SetWorld(&world_);
    m_.InitTexts();
    world_.f[1].comboHits = 1;  // the enemy stays in the combo unless a case says otherwise
  }
  void TearDown() override { Mission::SetWorld(nullptr); }
  FakeWorld world_;
  Mission m_;
};

// ----- simple rules -----

TEST_F(MissionRuntime, SimpleRulesCountOrResetByTheirTable) {
  // Each row is judged twice. `counts` tells whether the first call moves the index from 0 to 1,
  // and `resetsOtherwise` whether a second call, with the player merely standing, sends an index
  // of 2 back to 0.
  struct Case {
    const char* rule;
    const char* player;  // the player's action on the counting frame
    uint32_t enemyState;
    int32_t contact;
    bool counts;
    bool resetsOtherwise;
  } const cases[] = {
      {"airdash", "CmnActAirFDash", 0, 0, true, true},
      {"guard", "CmnActMidGuardLoop", World::kAttacking, 0, true, true},
      {"guard", "CmnActMidGuardLoop", 0, 0, false, true},
      {"standguard", "CmnActHighGuardLoop", 0, 1, true, true},
      {"crouthguard", "CmnActCrouchGuardLoop", 0, 0, false, true},
      {"airguard", "CmnActAirGuardLoop", 0, 1, true, true},
      {"AirUkemi", "CmnActUkemiAirB", 0, 0, true, false},
      {"nagenuke_g", "CmnActLockReject", 0, 0, true, false},
      {"NmlAtk5A", "NmlAtk5A", 0, 0, true, true},
  };
  for (const Case& c : cases) {
    m_.Reset();
    m_.conditionIndex = 0;
    m_.ruleName.Assign(c.rule);
    // Three lies above both indices a row uses (1 after a count, 2 for the reset check), so the
    // requirement is not reached and the index shows the count or the reset by itself.
    m_.requiredCount = 3;
    world_.f[1].state = c.enemyState;
    world_.f[0].contact = c.contact;
    world_.f[0].action = c.player;
    m_.CheckActionConditions();
    EXPECT_EQ(m_.conditionIndex, c.counts ? 1u : 0u) << c.rule;
    // Starting from 2 keeps the outcomes apart: a reset gives 0, a rule that keeps its count
    // leaves 2, and a wrong count would give 3. AirUkemi and nagenuke_g are the rows that keep it.
    m_.conditionIndex = 2;
    world_.f[0].action = "CmnActStand";
    m_.CheckActionConditions();
    EXPECT_EQ(m_.conditionIndex, c.resetsOtherwise ? 0u : 2u) << c.rule;
  }
}

TEST_F(MissionRuntime, SimpleRulesReadTheFightersWords) {
  m_.ruleName.Assign("EnemyHP");
  // The limit includes its own value: 5001 of 10000 leaves the index at 0 and 5000 counts.
  world_.f[1].health = 5001;
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 0u);
  world_.f[1].health = 5000;
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 1u);

  m_.Reset(), m_.conditionIndex = 0, m_.ruleName.Assign("nagenuke_p");
  world_.f[0].action = "CmnActLockReject";
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 0u) << "without the hit routine's report";
  // The action is the same as in the call before, so this report alone turns the 0 into a 1.
  m_.SetGuidePause(1);
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 1u);

  m_.Reset(), m_.conditionIndex = 0, m_.ruleName.Assign("throwreject");
  // The player's action is still CmnActLockReject from the case above, and the rule is met by this
  // value without any change to the fighters.
  m_.SetDemoValueB(2);
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 1u);

  m_.Reset(), m_.conditionIndex = 0, m_.ruleName.Assign("doublejump");
  // Three frames tell a double jump from an air dash. With no air action left during the dash
  // nothing counts. The next frame restores the action under CmnActJump, and the last one spends
  // it, so the drop from 1 to 0 happens during a jump and counts.
  world_.f[0].airLeft = 0, world_.f[0].action = "CmnActAirFDash";
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 0u) << "an air dash spent the air action";
  world_.f[0].airLeft = 1, world_.f[0].action = "CmnActJump";
  m_.CheckActionConditions();
  world_.f[0].airLeft = 0;
  m_.CheckActionConditions();
  EXPECT_EQ(m_.conditionIndex, 1u) << "the second jump spent it";
}

TEST_F(MissionRuntime, ASimpleStepFadesAfterTenFramesAndIsDoneAfterSixty) {
  m_.ruleName.Assign("NmlAtk5A");
  world_.f[0].action = "NmlAtk5A";
  // The guide starts fully opaque so that the first fading frame shows as a value below 1. The
  // target of 2 leaves the lesson one step short after the single step done here.
  m_.guideAlpha = 1.0f;
  m_.stepsTarget = 2;
  EXPECT_FALSE(m_.CheckActionConditions());  // counts
  int frame = 0;
  bool done = false;
  // The limit of 100 makes a step that is not finished fail the check on 61 below instead of
  // hanging the test.
  while (!done && frame < 100) {
    done = m_.CheckActionConditions();
    ++frame;
    if (frame == 10) {
      EXPECT_EQ(m_.guideAlpha, 1.0f);
    }
    if (frame == 11) {
      EXPECT_LT(m_.guideAlpha, 1.0f);
    }
  }
  // The call that counted came before the loop, so the step is reported done on the 61st call
  // after it: ten calls at full opacity, the fade from the 11th, and the end once sixty have
  // passed.
  EXPECT_EQ(frame, 61);
  EXPECT_EQ(m_.stepsDone, 1u);
  EXPECT_EQ(m_.stepsDoneShown, 1u);
  EXPECT_EQ(m_.conditionIndex, 0u);
  // NextLesson leaves no requirement: the next step is met at once.
  m_.NextLesson();
  // Cleared by hand so that the 1 below comes from the single call that follows. The player is
  // standing, so no action of his could have met a rule.
  m_.successFrames = 0;
  world_.f[0].action = "CmnActStand";
  m_.CheckActionConditions();
  EXPECT_EQ(m_.successFrames, 1u);
}

// ----- the recipe -----

// Runs the recipe one frame with the player in `action`; answers the judge's answer.
bool Step(Mission& m, FakeWorld& w, const char* action) {
  // The action is set before the judge runs because the judge reads it through the world. The
  // enemy's state, attacker and combo count stay as the test last left them, so they carry over
  // from one frame to the next.
  w.f[0].action = action;
  return m.CheckComboConditions();
}

TEST_F(MissionRuntime, RecipeKeywordsAndFlags) {
  // The rows come in pairs that differ in one input. JC accepts CmnActJumpUpper but refuses it
  // once the high-jump bit is set, while HJC accepts that bit even when standing. XJC takes
  // NmlAtkAIR5C for character 13 and not for 0.
  struct Case {
    const char* step;
    uint32_t stepFlags;
    const char* action;
    uint32_t movement;
    int32_t character;
    const char* object;
    bool advances;
  } const cases[] = {
      {"JC", 1, "CmnActJumpUpper", 0, 0, "", true},
      {"JC", 1, "CmnActJumpUpper", World::kHighJump, 0, "", false},
      {"XJC", 1, "CmnActAirTurn", 0, 0, "", true},
      {"XJC", 1, "NmlAtkAIR5C", 0, 13, "", true},
      {"XJC", 1, "NmlAtkAIR5C", 0, 0, "", false},
      {"HJC", 1, "CmnActStand", World::kHighJump, 0, "", true},
      {"IM", 1, "CmnActStand", 0, 0, "cmn_tekitou_r", true},
      {"IM", 1, "CmnActStand", 0, 0, "", false},
      {"NmlAtk5B", 1, "NmlAtk5B", 0, 0, "", true},
      {"NmlAtk5B", 0, "NmlAtk5B", 0, 0, "", false},  // flags 0: only a hit meets it
      {"Summon", 16, "CmnActStand", 0, 9, "Summon", true},
      {"Summon", 16, "CmnActStand", 0, 9, "", false},
  };
  for (const Case& c : cases) {
    m_.Reset();
    m_.conditionIndex = 0;
    // The row's own step comes first and a second step follows it, so meeting the first leaves the
    // recipe unfinished and the index resting at 1, where it can be read.
    m_.AddCondition(c.step, "T", "T_CMD", c.stepFlags);
    m_.AddCondition("NmlAtk5C", "T", "T_CMD", 1);
    world_.f[0].movement = c.movement;
    world_.f[0].character = c.character;
    // Movement and character are rewritten for every row, and the objects are emptied, so an
    // object placed for one row cannot meet the step of the next.
    world_.objects.clear();
    if (*c.object) world_.objects[c.object] = 1;
    Step(m_, world_, c.action);
    EXPECT_EQ(m_.conditionIndex, c.advances ? 1u : 0u) << c.step << " " << c.action;
  }
}

TEST_F(MissionRuntime, RecipeStepsWithFlags4And8MatchThePreviousAction) {
  for (uint32_t flag : {4u, 8u}) {
    m_.Reset();
    m_.conditionIndex = 0;
    m_.AddCondition("NmlAtk5A", "T", "T_CMD", flag);
    m_.AddCondition("NmlAtk5B", "T", "T_CMD", 1);
    // The history ends with NmlAtk5A and then NmlAtk2A, and the player is in NmlAtk2A when judged.
    // The step wants NmlAtk5A, so it can be met by the earlier entry but not by the current
    // action.
    m_.RecordPlayerAction("NmlAtk5A");
    m_.RecordPlayerAction("NmlAtk2A");
    Step(m_, world_, "NmlAtk2A");
    EXPECT_EQ(m_.conditionIndex, 1u) << flag;
  }
}

TEST_F(MissionRuntime, AHitStepAdvancesOnTheAttackerAndAThreeStepRecipeCompletesAt120) {
  m_.AddCondition("NmlAtk5A", "T", "T_CMD", 0);
  m_.AddCondition("JC", "T", "T_CMD", 1);
  m_.AddCondition("NmlAtkAIR5B", "T", "T_CMD", 0);
  m_.stepsTarget = 1;
  world_.f[1].state = World::kHit;
  world_.f[1].attacker = "NmlAtk5A";
  Step(m_, world_, "NmlAtk5A");
  EXPECT_EQ(m_.conditionIndex, 1u);
  // The hit is taken away before the jump, so the JC step has to advance on the player's action
  // and not on an attacker left over from the first step.
  world_.f[1].state = 0;
  Step(m_, world_, "CmnActJumpUpper");
  EXPECT_EQ(m_.conditionIndex, 2u);
  world_.f[1].state = World::kHit;
  world_.f[1].attacker = "NmlAtkAIR5B";
  // Counts the calls that answer false. The first of them meets the last step and is success frame
  // 1, so 119 false answers put the true one on frame 120.
  int frames = 0;
  while (!Step(m_, world_, "NmlAtkAIR5B") && frames < 200) ++frames;
  EXPECT_EQ(frames, 119) << "step done at success frame 120";
  EXPECT_EQ(m_.stepsDone, 1u);
  EXPECT_TRUE(m_.IsLessonComplete());
  EXPECT_EQ(m_.conditionIndex, 0u);
}

TEST_F(MissionRuntime, TheRecipeBreaksWhenTheComboEndsUnlessItsFirstStepHolds) {
  m_.AddCondition("NmlAtk5A", "T", "T_CMD", 1);
  m_.AddCondition("NmlAtk5B", "T", "T_CMD", 0);
  m_.AddCondition("NmlAtk5C", "T", "T_CMD", 0);
  Step(m_, world_, "NmlAtk5A");
  ASSERT_EQ(m_.conditionIndex, 1u);
  // The combo is now over, yet the first step holds while its action lasts. The index stays 1
  // during NmlAtk5A and falls to 0 on the first frame the player stands.
  world_.f[1].comboHits = 0;
  Step(m_, world_, "NmlAtk5A");
  EXPECT_EQ(m_.conditionIndex, 1u) << "the player is still in the first step";
  Step(m_, world_, "CmnActStand");
  EXPECT_EQ(m_.conditionIndex, 0u);
  // Further in, the end of the combo breaks it and holds the failure colours for 120 frames.
  m_.conditionIndex = 2;
  world_.f[1].comboEnded = 1;
  Step(m_, world_, "CmnActStand");
  EXPECT_EQ(m_.conditionIndex, 0u);
  // The frame that breaks the recipe sets the full 120, and the countdown begins on the following
  // frame, which leaves 119.
  EXPECT_EQ(m_.holdTimer, 120u);
  world_.f[1].comboEnded = 0;
  Step(m_, world_, "CmnActStand");
  EXPECT_EQ(m_.holdTimer, 119u);
}

TEST_F(MissionRuntime, AnAstralRecipeAnswersFromFrame121WithoutCountingTheStep) {
  m_.flags |= Mission::kAstralMission;
  m_.AddCondition("Astral", "T", "T_CMD", 1);
  Step(m_, world_, "Astral");
  EXPECT_TRUE(m_.flags & Mission::kAstralReached);
  // The call above already was success frame 1, so 119 false answers here reach frame 120 and the
  // true one is frame 121. An ordinary recipe answers one frame earlier and counts its step.
  int frames = 0;
  while (!Step(m_, world_, "Astral") && frames < 300) ++frames;
  EXPECT_EQ(frames, 119) << "true from success frame 121";
  EXPECT_EQ(m_.stepsDone, 0u);
  EXPECT_TRUE(Step(m_, world_, "Astral")) << "and on every frame after";
}

TEST_F(MissionRuntime, AnEmptyRecipeIsMetFromTheFirstFrame) {
  // Starts at 1 and so numbers the call being made: the first true answer comes on call 120, the
  // same wait as for a recipe that was played.
  int frames = 1;
  while (!m_.CheckComboConditions() && frames < 300) ++frames;
  EXPECT_EQ(frames, 120);
}

// ----- demos -----

std::vector<uint8_t> DemoBytes(const std::vector<uint32_t>& codes) {
  // Writes each code as four bytes with the lowest first, whatever the host's byte order. The code
  // 0x15 becomes 15 00 00 00.
  std::vector<uint8_t> bytes;
  for (uint32_t c : codes)
    for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(c >> (8 * b)));
  return bytes;
}

TEST_F(MissionRuntime, APlayerDemoPlaysAtMost2401FramesAndEndsNeutral) {
  // 3000 codes without a closing zero are more than the limit allows, so the stop at 2401 comes
  // from the frame limit and not from the data.
  std::vector<uint32_t> codes(3000, 6);  // no terminator
  const std::vector<uint8_t> bytes = DemoBytes(codes);
  m_.playerDemo = {bytes.data(), uint32_t(bytes.size())};
  m_.StartCoachDemo();
  uint32_t mask = 0, fed = 0;
  while (m_.GetPlayerDemoInput(0, &mask)) ++fed;
  EXPECT_EQ(fed, 2401u);
  const int pad = GAME_GetGameWork().GetCurrentSidePad();
  // The call that answers false still writes the mask. It must hold direction 5, the neutral one,
  // or the last direction of the demo would stay pressed.
  EXPECT_EQ(mask, GAME_BuildDirectionMask(pad, 5, 1));
  EXPECT_EQ(m_.demoActive, 0u);
  EXPECT_EQ(m_.coachDemoIndex, -120);
}

TEST_F(MissionRuntime, ADemoCutShortEndsWhereItsDataEnds) {
  const std::vector<uint8_t> bytes = DemoBytes({6, 6, 6});
  // Ten bytes hold two whole codes of four bytes, and the two bytes left over are not read as a
  // third.
  m_.playerDemo = {bytes.data(), 10};  // the third code is cut
  uint32_t mask = 0, fed = 0;
  while (m_.GetPlayerDemoInput(0, &mask)) ++fed;
  EXPECT_EQ(fed, 2u);
}

TEST_F(MissionRuntime, TheCoachDemoFollowsTheEnemysFacingAndLoops) {
  const std::vector<uint8_t> coach = DemoBytes({4, 0});
  m_.coachDemo = {coach.data(), uint32_t(coach.size())};
  m_.flags |= Mission::kSamplePlaying;
  const int other = GAME_GetGameWork().GetOtherSidePad();
  // The third argument of the expected mask is 1 for facing 0 and 0 for facing 1. The closing zero
  // still answers true with the neutral direction, and the index is back at 0 for the next round.
  for (uint32_t facing : {0u, 1u}) {
    world_.f[1].facing = facing;
    m_.StartCoachDemo();
    uint32_t mask = 0;
    EXPECT_TRUE(m_.GetDemoInput(1, &mask));
    EXPECT_EQ(mask, GAME_BuildDirectionMask(other, 4, facing == 0)) << facing;
    EXPECT_TRUE(m_.GetDemoInput(1, &mask));
    EXPECT_EQ(mask, GAME_BuildDirectionMask(other, 5, facing == 0));
    EXPECT_EQ(m_.coachDemoIndex, 0) << "starts over";
  }
}

TEST_F(MissionRuntime, TheEnemyBehaviourLeadsInAndHoldsOffAfterAHit) {
  const std::vector<uint8_t> coach = DemoBytes({6, 0});
  m_.coachDemo = {coach.data(), uint32_t(coach.size())};
  m_.StartPlayerDemo();
  EXPECT_EQ(m_.coachDemoIndex, -120);
  world_.f[1].action = "CmnActStand";
  uint32_t mask = 0;
  // The index climbs by one a call from -120 to 0, still answering true. The next call plays the
  // code 6 and moves it to 1, and the one after meets the closing zero, answers false and returns
  // to -120.
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(m_.GetEnemyInput(1, &mask));
  EXPECT_EQ(m_.coachDemoIndex, 0);
  EXPECT_TRUE(m_.GetEnemyInput(1, &mask));
  EXPECT_EQ(m_.coachDemoIndex, 1);
  EXPECT_FALSE(m_.GetEnemyInput(1, &mask)) << "the demo's end starts a new lead-in";
  EXPECT_EQ(m_.coachDemoIndex, -120);
  // A hit shortens the wait to 60 frames. The later call in phase 2 leaves the index at -60, where
  // a counting call would have made it -59.
  world_.f[1].state = World::kHit;
  EXPECT_FALSE(m_.GetEnemyInput(1, &mask));
  EXPECT_EQ(m_.coachDemoIndex, -60);
  world_.f[1].state = 0;
  world_.phase = 2;
  m_.GetEnemyInput(1, &mask);
  EXPECT_EQ(m_.coachDemoIndex, -60) << "the lead-in counts in the fight phase only";
}

}  // namespace

namespace {

TEST(MissionLessonScript, APositionFindsItsLessonsFirstMissionAndOnePastTheClassIsRefused) {
  GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  ASSERT_NE(settings, nullptr);
  // The settings are shared with other tests, so the class is saved here and put back on the last
  // line. The checks in between are EXPECTs, which don't leave the test, so the restore is reached
  // even after a failure.
  const GAME_CSystemSettings::TutorialClass saved = settings->Tutorial_Class[0];
  GAME_CTutorialProgress::GetInstance()->tutorialClass = 0;
  GAME_CSystemSettings::TutorialClass& table = settings->Tutorial_Class[0];
  table = {};
  table.count = 3;
  table.entries[0][0] = 2, table.entries[1][0] = 3, table.entries[2][0] = 1;  // missions 0-1, 2-4, 5
  Mission* m = Mission::GetInstance();
  // With 2, 3 and 1 missions the lessons start at 0, 2 and 5. Position 4 lies in the second lesson
  // and goes back to 2, while 6 equals the total and belongs to no lesson.
  struct Case {
    uint32_t position, start;
  } const cases[] = {{0, 0}, {1, 0}, {3, 2}, {4, 2}, {5, 5}, {6, 6}};
  for (const Case& c : cases) {
    m->lessonPosition = m->missionNumber = c.position;
    // Seven is a marker: a loaded lesson clears it to 0, and a refused position leaves it as it
    // was.
    m->stepsDoneShown = 7;
    LoadTutorialLessonScript();
    EXPECT_EQ(m->lessonPosition, c.start) << c.position;
    EXPECT_EQ(m->missionNumber, c.start) << c.position;
    EXPECT_EQ(m->stepsDoneShown, c.position < 6 ? 0u : 7u) << "past the class nothing changes";
  }
  table.count = 200;  // a broken count reads at most the 30 lessons of the table
  // The entries after the third are zero, so all 30 still add up to 6 missions and position 40
  // stays past the class.
  m->lessonPosition = 40;
  LoadTutorialLessonScript();
  EXPECT_EQ(m->lessonPosition, 40u);
  settings->Tutorial_Class[0] = saved;
}

}  // namespace
