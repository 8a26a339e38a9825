// The computer-player move data commands, run as command bytes on an effect object the
// fighter owns, and the computer player: its behaviour values by level, the weights it
// gives a small move table (numbers worked out by hand), its draw and its timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Scene/Battle/battle_cpu_level.h"
#include "Scene/Battle/battle_sequence.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"
#include "game/framework/game_work.h"

namespace {

class CPUMoveDataTest : public OwnedEffectTest {
 protected:
  void Run(uint32_t id, std::initializer_list<uint32_t> words = {}) {
    const Cmd c = Cmd(id).Words(words);
    ASSERT_EQ(KS_CommandSize(id), c.bytes.size()) << id;
    e->ExecuteCommand(c.bytes.data());
  }
  void Begin(const char* name) { e->ExecuteCommand(Cmd(14001).Text(name, 32).Word(0).bytes.data()); }
  void Follow(const char* move, const char* follow, uint32_t factor) {
    e->ExecuteCommand(Cmd(15024).Text(move, 32).Text(follow, 32).Word(factor).bytes.data());
  }
};

TEST_F(CPUMoveDataTest, FieldCommandsWriteTheOpenRecord) {
  Begin("Slash");
  const SkillRecord& r = Record(0);
  Run(15004, {1});
  Run(15005, {W(-200)});
  Run(15006, {300});
  Run(15007, {7});
  Run(15011, {1100});
  Run(15012, {1200});
  Run(15013, {1300});
  Run(15014, {1400});
  Run(15015, {10, 20});
  Run(15016, {5, 3, 9});
  Run(15017, {30, 60});
  Run(15020, {100, 900, 500, 2000});
  Run(15021, {1500});
  Run(15022, {0, 10000, 200, 3000});
  Run(15023, {4});
  Run(15025, {2, 0, 1000, 100, 900});
  Run(15026, {0, 1, 2});
  EXPECT_TRUE(r.flags & skill_flags::kFlagNotSelected);
  EXPECT_EQ(r.cpuWeightCancel, -200);
  EXPECT_EQ(r.cpuWeightFree, 300);
  EXPECT_EQ(r.cpuValue, 7);
  EXPECT_EQ(r.cpuWeightVsJump, 1100);
  EXPECT_EQ(r.cpuWeightOppState2, 1200);
  EXPECT_EQ(r.cpuWeightOppState1, 1300);
  EXPECT_EQ(r.cpuWeightOwnAttack, 1400);
  EXPECT_EQ(r.cpuThinkMin, 10);
  EXPECT_EQ(r.cpuThinkMax, 20);
  EXPECT_EQ(r.cpuRangesA[5][0], 3);
  EXPECT_EQ(r.cpuRangesA[5][1], 9);
  EXPECT_EQ(r.cpuCooldownMin, 30);
  EXPECT_EQ(r.cpuCooldownMax, 60);
  EXPECT_EQ(std::vector<int32_t>(r.cpuLevelRamp, r.cpuLevelRamp + 4), (std::vector<int32_t>{100, 900, 500, 2000}));
  EXPECT_EQ(r.cpuWeightAir, 1500);
  EXPECT_EQ(std::vector<int32_t>(r.cpuGaugeRamp, r.cpuGaugeRamp + 4), (std::vector<int32_t>{0, 10000, 200, 3000}));
  EXPECT_EQ(r.cpuDistanceObject, 4);
  EXPECT_EQ(std::vector<int32_t>(r.cpuExtraRamp, r.cpuExtraRamp + 5), (std::vector<int32_t>{2, 0, 1000, 100, 900}));
  EXPECT_EQ(r.cpuRangesB[0][0], 1);
  EXPECT_EQ(r.cpuRangesB[0][1], 2);
  Run(15004, {0});
  EXPECT_FALSE(r.flags & skill_flags::kFlagNotSelected);
  // The two fighter-wide factors.
  Run(15018, {700});
  Run(15019, {1300});
  EXPECT_EQ(f->cpuParams.cpuJumpFactor, 700);
  EXPECT_EQ(f->cpuParams.cpuBackFactor, 1300);
  // Without an open record nothing is written.
  Run(14002);
  Run(15006, {999});
  EXPECT_EQ(r.cpuWeightFree, 300);
}

TEST_F(CPUMoveDataTest, RangeIndicesOutsideZeroToFiveAreIgnored) {
  Begin("Slash");
  const SkillRecord before = Record(0);
  for (uint32_t index : {6u, 100u, W(-1)}) {
    Run(15016, {index, 4, 8});
    Run(15026, {index, 4, 8});
  }
  EXPECT_EQ(std::memcmp(&before, &Record(0), sizeof before), 0);
}

TEST_F(CPUMoveDataTest, GuardCurveBitsAreOnlySet) {
  Begin("Slash");
  Run(15008);
  Run(15009);
  Run(15010);
  // Nothing the move data commands take clears them.
  Run(15000, {0});
  Run(15003, {0});
  Run(15004, {0});
  EXPECT_EQ(Record(0).flags & 0x7000000u, 0x7000000u);
}

TEST_F(CPUMoveDataTest, KeyStepsAreContiguousPerMove) {
  Begin("A");
  Run(15001, {0x16, 3, 7});
  Run(15001, {0x1002, 5, 0});
  Run(14002);
  Begin("B");
  Run(15001, {0x4, 1, 0});
  Run(15001, {0x6, 2, 0});
  Run(15001, {0x2006, 4, W(-1)});
  Run(14002);
  const SkillTable& t = f->skillTable;
  EXPECT_EQ(t.cpuKeyFill, 5);
  EXPECT_EQ(Record(0).cpuKeys, 0);
  EXPECT_EQ(Record(0).cpuKeyCount, 2);
  EXPECT_EQ(Record(1).cpuKeys, 2);
  EXPECT_EQ(Record(1).cpuKeyCount, 3);
  EXPECT_EQ(t.cpuKeys[0].input, 0x16);
  EXPECT_EQ(t.cpuKeys[0].frames, 3);
  EXPECT_EQ(t.cpuKeys[0].extra, 7);
  EXPECT_EQ(t.cpuKeys[4].input, 0x2006);
  EXPECT_EQ(t.cpuKeys[4].extra, -1);
  // The macro reads them back through the move.
  OBJ_CCharBase::MacroStep step;
  ASSERT_TRUE(f->GetSkillMacroStep(1, 2, &step));
  EXPECT_EQ(step.input, 0x2006u);
  EXPECT_EQ(step.frames, 4);
  EXPECT_EQ(step.count, 3);
  // A new table empties the pool's count and leaves the entries.
  Run(14000);
  EXPECT_EQ(t.cpuKeyFill, 0);
  EXPECT_EQ(t.cpuKeys[4].input, 0x2006);
}

TEST_F(CPUMoveDataTest, TheTwoThousandAndFirstStepIsReported) {
  Begin("Long");
  for (int i = 0; i < SkillTable::kCPUKeys; ++i) e->Command15001(4, 1, 0);
  EXPECT_TRUE(reports.empty());
  e->Command15001(6, 1, 0);
  EXPECT_TRUE(ReportsContain("SkillCPU_AddKey over flow"));
  EXPECT_EQ(f->skillTable.cpuKeyFill, SkillTable::kCPUKeys);
  EXPECT_EQ(Record(0).cpuKeyCount, SkillTable::kCPUKeys);
}

TEST_F(CPUMoveDataTest, FollowEntries) {
  Begin("Jab");
  Follow("Jab", "Kick", 1500);
  Follow("Jab", "Later", 800);  // names a move not defined yet: stored all the same
  Follow("Kick", "Jab", 900);   // Kick is defined later: nothing
  Run(14002);
  Begin("Kick");
  Run(14002);
  const SkillRecord& jab = Record(0);
  EXPECT_EQ(jab.followCount, 2);
  EXPECT_STREQ(jab.followNames[0].text, "Kick");
  EXPECT_EQ(jab.followWeights[0], 1500);
  EXPECT_EQ(jab.followWeights[1], 800);
  EXPECT_EQ(Record(1).followCount, 0);
  for (const char* name : {"A", "B", "C"}) Follow("Jab", name, 100);
  EXPECT_EQ(jab.followCount, 4);
  EXPECT_STREQ(jab.followNames[3].text, "B");  // the fifth entry is ignored
  EXPECT_EQ(jab.followWeights[3], 100);
}

// ----- the computer player -----

class CPUPlayerTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeSingleBattle;
    work.PlayerRecord[0].State = work.PlayerRecord[1].State = 0;  // both computer-controlled
    f = Fighter(0);
    g = Fighter(1);
    AssignObjectRef(f->opponent, g);
    AssignObjectRef(g->opponent, f);
    manager->sequence.phase = BATTLE_CSequence::kFight;
    Place(300000);
  }
  void TearDown() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    work.PlayerRecord[0].RunMark = work.PlayerRecord[1].RunMark = 0;
    ObjectTest::TearDown();
  }
  void Level(int32_t level) {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].RunMark = work.PlayerRecord[1].RunMark = level;
  }
  // The fighters on the ground, `gap` apart, facing each other.
  void Place(int32_t gap) {
    f->posX = -gap / 2;
    g->posX = gap - gap / 2;
    f->posY = g->posY = 0;
    f->facing = 0;
    g->facing = 1;
  }
  // A move every situation allows: the computer's flag and free in the neutral group.
  int32_t Move(const char* name, int32_t kind, int32_t freeWeight) {
    f->Command14001(Name(name), 0);
    f->Command14009(static_cast<uint32_t>(kind));
    f->Command14002();
    const int32_t n = f->skillTable.skillCount - 1;
    SkillRecord& r = f->skillTable.records[n];
    r.flags = skill_flags::kFlagCPU | skill_flags::kFlagFreeGroup1;
    r.cpuWeightFree = freeWeight;
    return n;
  }
  static VX_String32 Name(const char* text) {
    VX_String32 name;
    name.Assign(text);
    return name;
  }
  // The weight of move n before the sharpening: truncated, at least 1; 0 for no candidate.
  int32_t RawWeight(int32_t n) {
    CPUParams& c = f->cpuParams;
    c.cpuActionFrames = c.cpuThinkUntil + 1;  // past the think window, as after a frame's count
    OBJ_CCharBase::CPUSituation s;
    s.r = GetCPULevelRatio(0);
    s.opponent = g;
    s.fightPhase = true;
    s.check = f->CheckSkill(n, false, nullptr, nullptr);
    s.Measure(f);
    const float w = f->WeighCPUMove(n, s);
    if (w < 0.0f) return 0;
    const int32_t v = VX_FloatToInt(w);
    return v < 1 ? 1 : v;
  }
  // One frame's choice from a ready computer player.
  void Choose() {
    f->cpuParams.macroSkill = -1;
    f->cpuParams.cpuThinkDelay = 0;
    f->ChooseCPUMove();
  }

  OBJ_CCharBase* f = nullptr;
  OBJ_CCharBase* g = nullptr;
};

TEST_F(CPUPlayerTest, BehaviourValuesAtLevelsZeroAndOneHundred) {
  struct Case {
    int32_t level;
    int32_t targets[4], bands[4], barrierStep, tech;
  };
  const Case cases[] = {
      {0, {100, 500, 0, 300}, {100, 1000, 0, 100}, 0, 250},
      {100, {900, 900, 100, 300}, {300, 200, 0, 200}, 1000, 850},
  };
  f->cpuParams.cpuJumpFactor = 700;
  for (const Case& c : cases) {
    Level(c.level);
    f->cpuParams.cpuThinkUntil = 5;
    f->SetupCPUParams();
    const CPUParams& p = f->cpuParams;
    SCOPED_TRACE(c.level);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(p.rateTargets[k], c.targets[k]) << k;
      EXPECT_EQ(p.rateBands[k], c.bands[k]) << k;
    }
    EXPECT_EQ(p.cpuGuardRate, c.targets[0]);
    EXPECT_EQ(p.cpuGuardMistakeRate, c.targets[1]);
    EXPECT_EQ(p.cpuInstantGuardRate, c.targets[2]);
    EXPECT_EQ(p.cpuBarrierRate, c.targets[3]);
    EXPECT_EQ(p.cpuBarrierStep, c.barrierStep);
    EXPECT_EQ(p.cpuTechRate, c.tech);
    EXPECT_EQ(p.cpuThinkUntil, 0);
    EXPECT_EQ(p.macroSkill, -1);
    EXPECT_EQ(p.cpuJumpFactor, 700);  // the round start keeps the script's factors
    EXPECT_EQ(p.cpuBackFactor, 1000);
  }
}

TEST_F(CPUPlayerTest, RatesDriftTowardTheirTargets) {
  Level(100);
  f->SetupCPUParams();
  CPUParams& p = f->cpuParams;
  p.cpuGuardRate = 2000;         // above target + band (900 + 300): clamped
  p.cpuGuardMistakeRate = 850;   // inside the band: one step up
  p.cpuInstantGuardRate = 100;   // on target: stays
  p.cpuBarrierRate = 0;          // below target - band (300 - 200): raised
  p.macroSkill = 0;              // nothing is chosen this frame
  f->ChooseCPUMove();
  EXPECT_EQ(p.cpuGuardRate, 1200);
  EXPECT_EQ(p.cpuGuardMistakeRate, 851);
  EXPECT_EQ(p.cpuInstantGuardRate, 100);
  EXPECT_EQ(p.cpuBarrierRate, 100);
}

// Six candidates near the opponent, worked out by hand from the rules:
//   Jab (normal, free 100):      100 (1 + r)(0.5r + 0.5)
//   Fireball (special, 300):     300 (0.5r + 0.5)
//   Neutral (stay, 200):         200 (1 - r)((1 - r) 9.5 + 0.5)
//   FWalk (forward walk, 400):   400 (1 - r)(0.8r)
//   BWalk (backward walk, 500):  500 (1 - r) 0.25 (negative level below 3000)
//   Upper (normal, 100, level ramp 0..1000 from 500 to 2000):
//                                100 (1 + r)(500 + 1500r)/1000 (0.5r + 0.5)
// then each becomes trunc((w / max)^e x 1000), e = 0.5, 1, 3 at levels 0, 50, 100.
TEST_F(CPUPlayerTest, HandComputedWeightTable) {
  Move("Jab", 1, 100);
  Move("Fireball", 2, 300);
  Move("Neutral", 3, 200);
  Move("FWalk", 4, 400);
  Move("BWalk", 5, 500);
  const int32_t upper = Move("Upper", 1, 100);
  const int32_t ramp[4] = {0, 1000, 500, 2000};
  std::memcpy(f->skillTable.records[upper].cpuLevelRamp, ramp, sizeof ramp);
  struct Case {
    int32_t level;
    int32_t raw[6], sharpened[6];
  };
  const Case cases[] = {
      // max 2000, square roots: sqrt(0.025) = 0.1581, sqrt(0.075) = 0.2739, sqrt(0.0005) =
      // 0.0224, sqrt(0.0625) = 0.25, sqrt(0.0125) = 0.1118.
      {0, {50, 150, 2000, 1, 125, 25}, {158, 273, 1000, 22, 250, 111}},
      // max 525, linear: 112/525 = 0.2133, 225/525 = 0.4286, 80/525 = 0.1524,
      // 62/525 = 0.1181, 140/525 = 0.2667.
      {50, {112, 225, 525, 80, 62, 140}, {213, 428, 1000, 152, 118, 266}},
      // max 400, cubes: 0.5^3 = 0.125, 0.75^3 = 0.4219, (1/400)^3 ~ 0 -> floor 1.
      {100, {200, 300, 1, 1, 1, 400}, {125, 421, 1, 1, 1, 1000}},
  };
  for (const Case& c : cases) {
    Level(c.level);
    SCOPED_TRACE(c.level);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RawWeight(i), c.raw[i]) << i;
    VX_MTRandom expected = VX_Random::GetTable()[1];
    for (SkillRecord& r : f->skillTable.records) r.cpuCooldown = r.cpuHoldA = r.cpuHoldB = 0;
    Choose();
    int32_t sum = 0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(f->skillTable.records[i].cpuWeight, c.sharpened[i]) << i;
      sum += c.sharpened[i];
    }
    // The draw: the first move whose running sum reaches R.
    const int32_t pick = int32_t(expected.Next31() % uint32_t(sum));
    int32_t want = 0;
    for (int32_t running = c.sharpened[0]; running < pick; running += c.sharpened[++want]) {
    }
    EXPECT_EQ(f->cpuParams.macroSkill, want);
  }
}

TEST_F(CPUPlayerTest, FarAwayNoBackwardMovesAndFasterForwardWalks) {
  Level(50);
  const int32_t fwalk = Move("FWalk", 4, 400);
  const int32_t bwalk = Move("BWalk", 5, 500);
  const int32_t bdash = Move("BDash", 7, 500);
  EXPECT_EQ(RawWeight(fwalk), 80);
  EXPECT_EQ(RawWeight(bwalk), 62);
  Place(900000);  // one more than 899,999 from the measuring point
  EXPECT_EQ(RawWeight(fwalk), 120);
  EXPECT_EQ(RawWeight(bwalk), 0);
  EXPECT_EQ(RawWeight(bdash), 0);
  for (int i = 0; i < 200; ++i) {
    Choose();
    ASSERT_EQ(f->cpuParams.macroSkill, fwalk);
  }
}

TEST_F(CPUPlayerTest, StayingNeutralAfterACombo) {
  const int32_t neutral = Move("Neutral", 3, 200);
  f->skillTable.records[neutral].cpuWeightCancel = 400;
  for (int32_t level : {0, 100}) {
    Level(level);
    for (int32_t frames : {1, 39}) {
      f->comboFrames = frames;
      EXPECT_EQ(RawWeight(neutral), 1200) << level << " " << frames;
    }
    f->comboFrames = 40;
    EXPECT_EQ(RawWeight(neutral), level == 0 ? 2000 : 1) << level;
  }
}

TEST_F(CPUPlayerTest, ThinkDelayAfterAChoice) {
  Move("Jab", 1, 100);
  for (int32_t level : {100, 0}) {
    Level(level);
    int32_t lowest = 1000, highest = -1;
    for (int i = 0; i < 3000; ++i) {
      f->skillTable.records[0].cpuHoldA = 0;
      Choose();
      ASSERT_EQ(f->cpuParams.macroSkill, 0);
      lowest = std::min(lowest, f->cpuParams.cpuThinkDelay);
      highest = std::max(highest, f->cpuParams.cpuThinkDelay);
    }
    EXPECT_EQ(lowest, 0) << level;
    EXPECT_EQ(highest, level == 100 ? 0 : 60) << level;
  }
}

TEST_F(CPUPlayerTest, AChoiceDrawsTheMoveTimers) {
  Level(100);
  const int32_t jab = Move("Jab", 1, 100);
  SkillRecord& r = f->skillTable.records[jab];
  r.cpuRangesA[0][0] = 5, r.cpuRangesA[0][1] = 5;  // empty range: the low bound
  r.cpuRangesA[1][0] = 0, r.cpuRangesA[1][1] = 50;  // zero low bound: skipped
  r.cpuRangesB[2][0] = 0, r.cpuRangesB[2][1] = 1;   // [0, 1): 0
  r.cpuRangesB[3][0] = 10, r.cpuRangesB[3][1] = 20;
  r.cpuThinkMin = 30, r.cpuThinkMax = 10;
  r.cpuCooldownMin = 40, r.cpuCooldownMax = 40;
  r.flags |= skill_flags::kFlagNotSelected;
  f->cpuParams.cpuHoldTimers[1] = 77;
  Choose();
  const CPUParams& p = f->cpuParams;
  ASSERT_EQ(p.macroSkill, jab);
  EXPECT_EQ(p.macroActive, 1u);
  EXPECT_EQ(p.cpuRangeLock, 1u);
  EXPECT_EQ(p.cpuHoldTimers[0], 5);
  EXPECT_EQ(p.cpuHoldTimers[1], 77);
  EXPECT_EQ(p.cpuPressTimers[2], 0);
  EXPECT_GE(p.cpuPressTimers[3], 10);
  EXPECT_LT(p.cpuPressTimers[3], 20);
  EXPECT_EQ(p.cpuThinkUntil, 30);
  EXPECT_EQ(r.cpuCooldown, 40);
  EXPECT_EQ(r.cpuHoldA, 60);
  // While the cool-down runs the move is no candidate, and nothing else is.
  Choose();
  EXPECT_EQ(p.macroSkill, -1);
  EXPECT_EQ(r.cpuCooldown, 39);
}

TEST_F(CPUPlayerTest, PowerIsDeterministicAndClose) {
  struct Case {
    float x, y, want;
  };
  const Case cases[] = {{0.25f, 0.5f, 0.5f}, {0.5f, 3.0f, 0.125f}, {1.0f, 3.0f, 1.0f}, {0.0f, 2.0f, 0.0f},
                        {2.0f, 10.0f, 1024.0f}, {9.0f, 0.5f, 3.0f}, {-2.0f, 3.0f, -8.0f}, {5.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(VX_Pow(c.x, c.y), c.want) << c.x << " " << c.y;
  EXPECT_NEAR(VX_Pow(0.1f, 0.5f), 0.31622776f, 1e-7f);
  EXPECT_NEAR(VX_Pow(0.3f, 2.2f), 0.0707403f, 1e-7f);
  EXPECT_NE(VX_Pow(-2.0f, 0.5f), VX_Pow(-2.0f, 0.5f));  // NaN
}

}  // namespace
