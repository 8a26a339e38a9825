// The abyss skills a fighter applies every frame in a headless abyss battle: health and
// heat over the run's frame counter, the personal skills' heat trickle and the won round's
// reward and heal counting up during the result. The headless world does not run the
// round sequence, so each step clears the counter's once-a-frame mark as the sequence does.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

namespace {

using Seq = BATTLE_CSequence;

class AbyssFrameRulesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    savedAbyss = *GetAbyssState();
    world.Start();
    GAME_GetGameWork().GameMode = kModeAbyss;
  }
  void TearDown() override {
    *GetAbyssState() = savedAbyss;
    Seq& seq = BATTLE_CObjectManager::GetInstance()->sequence;
    seq.phase = Seq::kEntry;
    seq.roundWinner = -1;
    GAME_GetGameWork().GameMode = kModeVersus;
    ScriptTest::TearDown();
  }
  // A fresh run fought on side 0, the round in the given phase, both fighters at `health`
  // and without heat.
  void Begin(int32_t phase, int32_t health) {
    FreshAbyssRun();
    SetRoundPhase(phase);
    for (int side = 0; side < 2; ++side) {
      OBJ_CCharBase* f = world.Fighter(side);
      f->health = health;
      f->heatGauge = 0;
      f->heatCooldown = 0;
      f->scriptBits = 0;
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step();
      GetAbyssState()->frameTicked = 0;  // the round sequence's clear after the objects
    }
  }

  BattleWorld world;
  AbyssState savedAbyss;
};

TEST_F(AbyssFrameRulesTest, TheRunsFrameCounterAdvancesOncePerFrameForBothFighters) {
  Begin(Seq::kFight, 5000);
  Frames(299);
  EXPECT_EQ(GetAbyssState()->frameCounter, 299u);
  GetAbyssState()->frameCounter = 5998;
  Frames(2);
  EXPECT_EQ(GetAbyssState()->frameCounter, 0u) << "wraps from 6000 to 0";
}

// Skills 1-3: every 300 frames of the run's counter, health + 200 x 100/130/150 %, at most
// the maximum. Skills 34-36: every 20 frames health - 50, never below 1. Each row: the
// skills of side 0, the frames stepped from the battle's start, the start health (-1: the
// maximum less 100) and the change.
TEST_F(AbyssFrameRulesTest, HealthOverTimeFollowsTheCounterAndTheHighestLevelHeld) {
  const struct {
    const char* name;
    uint32_t skills[2];
    int frames;
    int32_t start;
    int32_t change;
  } cases[] = {
      {"level 1 at frame 300", {1, 0}, 300, 5000, 200},
      {"level 1 not yet at frame 299", {1, 0}, 299, 5000, 0},
      {"level 2", {2, 0}, 300, 5000, 260},
      {"level 3 over level 1", {1, 3}, 300, 5000, 300},
      {"twice by frame 600", {2, 0}, 600, 5000, 520},
      {"capped at the maximum", {3, 0}, 300, -1, 100},
      {"berserker at frame 20", {34, 0}, 20, 5000, -50},
      {"berserker at every level alike", {36, 0}, 60, 5000, -150},
      {"berserker never below 1", {35, 0}, 20, 30, -29},
      {"berserker leaves 1 alone", {34, 0}, 40, 1, 0},
      {"both: 15 drains and one heal by frame 300", {1, 34}, 300, 5000, 200 - 15 * 50},
      {"no skill", {0, 0}, 300, 5000, 0},
  };
  for (const auto& c : cases) {
    OBJ_CCharBase* f = world.Fighter(0);
    const int32_t start = c.start < 0 ? f->GetMaxHealth() - 100 : c.start;
    Begin(Seq::kFight, start);
    for (uint32_t id : c.skills)
      if (id) GiveAbyssSkill(0, id);
    Frames(c.frames);
    EXPECT_EQ(f->health - start, c.change) << c.name;
    EXPECT_EQ(world.Fighter(1)->health, start) << c.name << ": side 1 holds no skill";
  }
}

TEST_F(AbyssFrameRulesTest, SkillsActOnlyOnTheirHoldersSideAndOnlyWhileFighting) {
  Begin(Seq::kFight, 5000);
  GiveAbyssSkill(1, 3);
  Frames(300);
  EXPECT_EQ(world.Fighter(0)->health, 5000);
  EXPECT_EQ(world.Fighter(1)->health, 5300);

  // A knocked-out fighter is not healed back once the round has ended.
  Begin(Seq::kRoundEnd, 0);
  GiveAbyssSkill(0, 3);
  GiveAbyssSkill(0, 12);
  Frames(300);
  EXPECT_EQ(world.Fighter(0)->health, 0);
  EXPECT_EQ(world.Fighter(0)->heatGauge, 0);
}

// Skills 10-12: every 120 counter frames heat + 100/130/150 (through the heat command, so a
// cooling-down gauge gains a quarter). Personal skills: 73 (fighter 10) 6 heat a frame; 69
// (fighter 6) 1 a frame while the fighter's first script bit is clear; neither for another
// fighter.
TEST_F(AbyssFrameRulesTest, HeatOverTimeAndThePersonalSkillsTrickle) {
  const struct {
    const char* name;
    uint32_t skill;
    uint32_t runFighter;
    uint32_t scriptBits;
    int32_t cooldown;
    int frames;
    int32_t heat;
  } cases[] = {
      {"level 1 at frame 120", 10, 0, 0, 0, 120, 100},
      {"level 1 not yet at frame 119", 10, 0, 0, 0, 119, 0},
      {"level 2", 11, 0, 0, 0, 120, 130},
      {"level 3 twice", 12, 0, 0, 0, 240, 300},
      {"cooling down", 12, 0, 0, 1000, 120, 150 / 4},
      {"73 on its fighter", 73, 10, 0, 0, 10, 60},
      {"73 on another fighter", 73, 9, 0, 0, 10, 0},
      {"69 with the bit clear", 69, 6, 0, 0, 10, 10},
      {"69 with the bit set", 69, 6, 1, 0, 10, 0},
      {"69 with another bit set", 69, 6, 2, 0, 10, 10},
  };
  for (const auto& c : cases) {
    Begin(Seq::kFight, 5000);
    GetAbyssState()->sides[0].fighter = c.runFighter;
    GiveAbyssSkill(0, c.skill);
    OBJ_CCharBase* f = world.Fighter(0);
    f->heatCooldown = c.cooldown;
    for (int i = 0; i < c.frames; ++i) {
      f->scriptBits = c.scriptBits;  // as the fighter's skill-check script sets them again each frame
      Frames(1);
    }
    EXPECT_EQ(f->heatGauge, c.heat) << c.name;
    EXPECT_EQ(world.Fighter(1)->heatGauge, 0) << c.name;
  }
}

// After a won round the result counts the reward up by 100, 10 and 1 a frame as far as
// more than ten of each are pending, the heal by a point, and the winner's health follows
// the HP percentage. Each row: the phase, the round's winner, the winner's health, the
// frames, and the money, HP percentage and health afterwards.
TEST_F(AbyssFrameRulesTest, TheWonRoundsRewardAndHealCountUpDuringTheResult) {
  const struct {
    const char* name;
    int32_t phase;
    int32_t winner;
    int32_t health;
    int frames;
    uint32_t money;
    int32_t hp;
  } cases[] = {
      {"one frame", Seq::kResult, 0, 5000, 1, 111, 71},
      {"three frames", Seq::kResult, 0, 5000, 3, 333, 73},
      {"all of it", Seq::kResult, 0, 5000, 170, 1250, 80},
      {"not in the round end", Seq::kRoundEnd, 0, 5000, 3, 0, 70},
      {"not when the computer won", Seq::kResult, 1, 5000, 3, 0, 70},
      {"not for a knocked-out winner", Seq::kResult, 0, 0, 3, 0, 70},
  };
  for (const auto& c : cases) {
    Begin(c.phase, c.health);
    AbyssState* abyss = GetAbyssState();
    abyss->pendingMoney = 1250;
    abyss->pendingHeal = 10;
    abyss->sides[0].hpPercent = 70;
    BATTLE_CObjectManager::GetInstance()->sequence.roundWinner = c.winner;
    Frames(c.frames);
    EXPECT_EQ(abyss->money, c.money) << c.name;
    EXPECT_EQ(abyss->sides[0].hpPercent, c.hp) << c.name;
    OBJ_CCharBase* f = world.Fighter(0);
    const int32_t health = c.money ? f->GetMaxHealth() * c.hp / 100 : c.health;
    EXPECT_EQ(f->health, health) << c.name;
    EXPECT_EQ(world.Fighter(1)->health, c.health) << c.name;
  }
}

}  // namespace
