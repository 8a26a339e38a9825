// The fighter's recognised-input table, built from pads injected into the battle key
// controllers frame by frame: double taps and their windows, mashing, the jump input and
// command 23002, the guard input over a side change, a computer player's table, the input
// direction and the charge classes of the simple control style.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/Char/char_InputLayout.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"

using namespace char_input;

namespace {

class FighterInputTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved717 = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    for (int side = 0; side < 2; ++side) savedRecords[side] = GAME_GetGameWork().PlayerRecord[side];
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved717;
    for (int side = 0; side < 2; ++side) GAME_GetGameWork().PlayerRecord[side] = savedRecords[side];
    ScriptTest::TearDown();
  }
  // Pad 0's mask of attack button k (0 to 3) or the fifth button (4).
  static uint32_t Button(int k) {
    return k < 4 ? GAME_GetAttackMask(0, static_cast<uint32_t>(k)) : GAME_GetButtonMaskCfg4(0);
  }
  // One character per frame of side 0's masks: whether entry e of half h of fighter 0 is set.
  static std::string Trace(BattleWorld& world, const std::vector<uint32_t>& masks, int entry, int half = 0) {
    std::string seen;
    for (uint32_t mask : masks) {
      world.StepMasks(mask, 0);
      seen += world.Fighter(0)->inputTable[half][entry] ? '1' : '.';
    }
    return seen;
  }
  static std::vector<uint32_t> Masks(const std::string& script) {
    std::vector<uint32_t> masks;
    for (uint32_t word : BattleWorld::Words(script)) masks.push_back(BattleWorld::MaskOf(word, 0));
    return masks;
  }

  int32_t saved717 = 0;
  GAME_CPlayerRecord savedRecords[2];
};

TEST_F(FighterInputTest, ASecondTapWithinTheWindowSetsTheDoubleTapEntriesForThreeAndFiveFrames) {
  const struct {
    const char* script;
    const char* shortForm;  // entry 217 of half 0 (and 218 of half 1)
    const char* longForm;   // entry 249 of half 0
  } cases[] = {
      {"5 6 5 6*6", "...111...", "...11111."},
      {"5 6 5*10 6*3", "............111", "............111"},                 // the window's last frame
      {"5 6 5*12 6*3", ".................", "................."},             // after the window
      {"5 6 3 6*4", ".......", "......."},                                   // through 3 is no release
      {"5 6 5 2 5 8 6*3", ".........", "........."},                         // five changes cancel
      {"5 6 5 2 5 6*3", ".....111", ".....111"},
  };
  for (const auto& c : cases) {
    BattleWorld world;
    world.Start();
    std::string shortSeen, longSeen, backSeen;
    for (uint32_t mask : Masks(c.script)) {
      world.StepMasks(mask, 0);
      const OBJ_CCharBase* f = world.Fighter(0);
      shortSeen += f->inputTable[0][kForwardDoubleTap] ? '1' : '.';
      longSeen += f->inputTable[0][kForwardDoubleTapLong] ? '1' : '.';
      backSeen += f->inputTable[1][kBackDoubleTap] ? '1' : '.';
    }
    EXPECT_EQ(shortSeen, c.shortForm) << c.script;
    EXPECT_EQ(longSeen, c.longForm) << c.script;
    EXPECT_EQ(backSeen, c.shortForm) << c.script;  // the same taps seen from the other facing
  }
}

TEST_F(FighterInputTest, MashingCountsFromTheFourthPressWhileTheButtonIsHeld) {
  BattleWorld world;
  world.Start();
  const uint32_t a = Button(0);
  const std::vector<uint32_t> masks = {a, 0, a, 0, a, 0, a, a, a, a, a, 0};
  EXPECT_EQ(Trace(world, masks, kMash0), "......11111.");
  EXPECT_EQ(world.Fighter(0)->buttonCounters.mashValue[0], 400);
}

TEST_F(FighterInputTest, HoldingUpOnTheGroundJumpsUntilCommand23002AndAgainAfterANewPress) {
  BattleWorld world;
  world.Start();
  EXPECT_EQ(Trace(world, Masks("8*3"), kJump), "111");
  world.Fighter(0)->Command23002();
  // The new press jumps at once (the move check runs in the frame), so the next frame,
  // in the air, has no jump input.
  EXPECT_EQ(Trace(world, Masks("8*2 5 8*2"), kJump), "...1.");
}

TEST_F(FighterInputTest, AGuardHeldBeforeTheSidesChangeCountsForThreeFrames) {
  for (const bool guarded : {true, false}) {
    BattleWorld world;
    world.Start();
    world.Run("5*5");
    const std::string before = Trace(world, Masks(guarded ? "4*3" : "5*3"), kGuardInput, 1);
    EXPECT_EQ(before, guarded ? "111" : "...");
    OBJ_CCharBase* f = world.Fighter(0);
    world.Fighter(1)->posX = f->posX - 300000;  // the opponent is now behind
    std::string after, other;
    for (uint32_t mask : Masks(guarded ? "4*4" : "5*4")) {
      world.StepMasks(mask, 0);
      after += f->inputTable[0][kGuardInput] ? '1' : '.';
      other += f->inputTable[1][kGuardInput] ? '1' : '.';
    }
    EXPECT_EQ(after, guarded ? "111." : "....");
    EXPECT_EQ(other, after);
  }
}

TEST_F(FighterInputTest, AComputerPlayerWithoutAMacroReadsNoPad) {
  BattleWorld world;
  world.Start();
  GAME_GetGameWork().PlayerRecord[1].State = 0;
  world.StepMasks(0, 0xFFFFFFFFu);
  world.StepMasks(0, 0x3FFFFFFu);
  const OBJ_CCharBase* f = world.Fighter(1);
  for (int half = 0; half < 2; ++half)
    for (int e = 0; e < OBJ_CCharBase::kInputEntries; ++e) {
      // Entry 0 and the six not-held entries of the computer player's buttons.
      const bool expected = e == kAlways || (e % 9 == 5 && e <= ButtonBlock(5) + kNotHeld);
      EXPECT_EQ(f->inputTable[half][e], expected ? 1 : 0) << half << " " << e;
    }
}

TEST_F(FighterInputTest, TheInputDirectionIsTheFirstExactDirectionElseNeutral) {
  BattleWorld world;
  world.Start();
  const struct {
    uint32_t mask;
    int32_t direction;
  } cases[] = {{0, 5}, {kMaskDown | kMaskLeft | kMaskRight, 1}, {kMaskDown, 2}, {kMaskUp | kMaskRight, 9}};
  for (const auto& c : cases) {
    world.StepMasks(c.mask, 0);
    EXPECT_EQ(world.Fighter(0)->GetInputDirection(), c.direction) << c.mask;
  }
}

TEST_F(FighterInputTest, QueryInputReadsItsEntryOfTheInputSideHalf) {
  BattleWorld world;
  world.Start();
  OBJ_CCharBase* f = world.Fighter(0);
  f->inputSide = 1;
  // n, then the entry it reads with the rule switch on and off.
  const struct {
    int32_t n, on, off;
  } rows[] = {{1, 4, 4},   {2, 13, 11},  {3, 22, 20},  {4, 210, 210}, {8, 1, 1},    {9, 10, 10},
              {10, 19, 19}, {11, 28, 28}, {12, 4, 4},   {13, 13, 13},  {14, 22, 22}, {15, 31, 31}};
  uint8_t* half = f->inputTable[1];
  for (const int32_t rule : {1, 0}) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = rule;
    for (const auto& r : rows) {
      const int entry = rule ? r.on : r.off;
      std::memset(f->inputTable, 0, sizeof f->inputTable);
      half[entry] = 1;
      EXPECT_EQ(f->QueryInput(r.n), 1) << rule << " " << r.n;
      std::memset(f->inputTable, 1, sizeof f->inputTable);
      half[entry] = 0;
      EXPECT_EQ(f->QueryInput(r.n), 0) << rule << " " << r.n;
    }
    for (const int32_t n : {0, 16, -1}) EXPECT_EQ(f->QueryInput(n), 0) << rule << " " << n;
  }
}

TEST_F(FighterInputTest, ChargeClassesFollowTheRuleSwitch) {
  const struct {
    int32_t rule;
    std::vector<std::pair<int, int32_t>> classes;  // frame held, charge class
    int fullFrame;
  } cases[] = {
      {0, {{5, 0}, {6, 1}, {39, 1}, {40, 2}, {69, 2}, {70, 0}}, 40},
      {1, {{5, 0}, {6, 1}, {22, 1}, {23, 2}, {139, 2}, {140, 0}}, 23},
  };
  for (const auto& c : cases) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = c.rule;
    BattleWorld world;
    world.Start();
    GAME_GetGameWork().PlayerRecord[0].ControlStyle = 2;
    const OBJ_CCharBase* f = world.Fighter(0);
    size_t next = 0;
    for (int frame = 1; next < c.classes.size(); ++frame) {
      world.StepMasks(Button(0) | Button(1), 0);
      EXPECT_EQ(f->QueryInput(5), frame >= c.fullFrame && f->holdCounters[OBJ_CCharBase::kHoldA] != 0 ? 1 : 0)
          << c.rule << " " << frame;
      if (frame != c.classes[next].first) continue;
      EXPECT_EQ(f->holdCounters[OBJ_CCharBase::kChargeClass], c.classes[next].second) << c.rule << " " << frame;
      EXPECT_EQ(f->QueryInput(7), c.classes[next].second == 2 ? 1 : 0) << c.rule << " " << frame;
      ++next;
    }
  }
}

TEST_F(FighterInputTest, AChosenMoveWithoutAMacroPutsItsInputsIntoBothHalvesOnce) {
  BattleWorld world;
  world.Start();
  GAME_GetGameWork().PlayerRecord[1].State = 0;
  OBJ_CCharBase* f = world.Fighter(1);
  const int32_t n = f->FindSkillByName(KS_Name32("Rush"));
  ASSERT_GE(n, 0);
  const SkillRecord& rush = f->skillTable.records[n];
  f->cpuParams.macroSkill = n;
  f->cpuParams.macroActive = 0;
  world.Step();
  EXPECT_EQ(f->cpuParams.macroSkill, -1);
  for (int half = 0; half < 2; ++half)
    for (int32_t code : rush.inputs) EXPECT_EQ(f->inputTable[half][code], 1) << half << " " << code;
  world.Step();
  EXPECT_EQ(f->inputTable[0][rush.inputs[1]], 0);  // fed once
  // A record not defined feeds nothing and is dropped.
  f->cpuParams.macroSkill = f->skillTable.skillCount;
  world.Step();
  EXPECT_EQ(f->cpuParams.macroSkill, -1);
}

TEST_F(FighterInputTest, APlayingMacroFeedsItsStepsThroughThePadForTheirFrames) {
  const struct {
    int32_t first;   // pool entry of the move's first step
    const char* seen;  // input direction after each frame
  } cases[] = {{10, "66622555"}, {SkillTable::kCPUKeys - 1, "66655555"}};  // the second step is past the pool
  for (const auto& c : cases) {
    BattleWorld world;
    world.Start();
    OBJ_CCharBase* f = world.Fighter(0);
    SkillTable& table = f->skillTable;
    const int32_t n = table.skillCount - 1;
    table.records[n].cpuKeys = c.first;
    table.records[n].cpuKeyCount = 2;
    table.cpuKeys[c.first] = SkillCPUKey{6, 3, 0, 0};
    if (c.first + 1 < SkillTable::kCPUKeys) table.cpuKeys[c.first + 1] = SkillCPUKey{2, 2, 0, 0};
    f->cpuParams.macroSkill = n;
    f->cpuParams.macroActive = 1;
    std::string seen;
    for (int frame = 0; frame < 8; ++frame) {
      world.StepMasks(0, 0);
      seen += static_cast<char>('0' + f->GetInputDirection());
    }
    EXPECT_EQ(seen, c.seen) << c.first;
    EXPECT_EQ(f->cpuParams.macroSkill, -1);
    EXPECT_EQ(f->cpuParams.macroActive, 0u);
    EXPECT_EQ(f->cpuParams.macroStep, 0);
  }
}

TEST_F(FighterInputTest, EveryFrameClearsTheSkipMarkOfTheUsedComboEntriesUnlessTheObjectKeepsThem) {
  for (const uint32_t keep : {0u, 0x4000000u}) {
    BattleWorld world;
    world.Start();
    world.Step();  // the standing action begins (and empties the combo list)
    OBJ_CCharBase* f = world.Fighter(0);
    EasyModeTable& t = f->easyModeTable;
    for (EasyModeEntry& entry : t.combo) entry.entryFlags = EasyModeEntry::kSkip | EasyModeEntry::kVariant;
    t.easyComboCount = 2;
    f->featureFlags |= keep;
    world.Step();
    constexpr uint32_t kBoth = EasyModeEntry::kSkip | EasyModeEntry::kVariant;
    for (int i = 0; i < EasyModeTable::kComboEntries; ++i) {
      const bool cleared = keep == 0 && i < 2;
      EXPECT_EQ(t.combo[i].entryFlags, cleared ? EasyModeEntry::kVariant : kBoth) << keep << " " << i;
    }
  }
}

}  // namespace
