// The battle as the mission runtime sees it (BATTLE_ConnectMissionWorld) on the sample data
// set's fighters: each sample challenge mission's recipe names moves of the fighters' move
// tables, its sample play lands the recipe in a headless battle against the challenge's
// opponent, each sample lesson of tutorial classes B to D is cleared by its own sample play,
// a hit goes by the attacker's move name, and the adaptor's words read the fighter's flags,
// gauges and air actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_mission_world.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/shared_services.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/challenge_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/sample_fighter.h"

namespace {

using Mission = GAME_CMissionModeInfo;
using World = GAME_IMissionWorld;

constexpr int32_t kMissionFighters[2] = {2, 4};  // "vs" and "pk"
constexpr int32_t kChallengeOpponent = 8;     // the character select's fixed opponent
constexpr int kUnlimitedJumpsParam = 30;

class MissionWorldTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    for (int side = 0; side < 2; ++side) savedSlots_[side] = GAME_GetGameWork().BattleSlot[side];
  }
  void TearDown() override {
    Mission::SetWorld(nullptr);
    *Mission::GetInstance() = Mission();
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = kModeVersus;
    for (int side = 0; side < 2; ++side) work.BattleSlot[side] = savedSlots_[side];
    ScriptTest::TearDown();
  }

  // A challenge battle of sample fighter `player` against the opponent, in its fight.
  void Start(BattleWorld& world, int32_t player) {
    BattleWorld::Setup setup;
    setup.fighters[0] = player;
    setup.fighters[1] = kChallengeOpponent;
    setup.sampleFighters = true;
    world.Start(setup);
    GAME_GetGameWork().GameMode = kModeChallenge;
    BATTLE_CObjectManager::GetInstance()->sequence.phase = BATTLE_CSequence::kFight;
    *Mission::GetInstance() = Mission();
    Mission::GetInstance()->InitTexts();
    BATTLE_ConnectMissionWorld();
  }

  GAME_CBattleSlot savedSlots_[2];

  // The pad mask the mission runtime feeds side 0 for a player demo's input code.
  static uint32_t MaskOfCode(uint32_t code) { return GAME_BuildDirectionMask(0, code, 1); }
};

TEST_F(MissionWorldTest, EveryRecipeStepOfTheSampleMissionsIsAMoveOfTheSampleFighters) {
  for (int32_t fighter : kMissionFighters) {
    BattleWorld world;
    Start(world, fighter);
    OBJ_CCharBase* f = world.Fighter(0);
    for (int m = 0; m < kit::kSampleChallengeMissions; ++m)
      for (const kit::SampleRecipeStep& step : kit::SampleChallengeRecipe(m)) {
        if (std::string(step.move) == kit::kSampleThrowExe) continue;  // the throw's execution, which its grip starts
        EXPECT_GE(f->FindSkillByName(KS_Name32(step.move)), 0) << "fighter " << fighter << " mission " << m << ": "
                                                                << step.move;
      }
  }
}

// Each mission's sample play, fed to the player's pad, meets every recipe step in one combo and
// completes the mission's step 120 frames after the last hit (with the heat gauge kept full
// where the mission's script keeps it so).
TEST_F(MissionWorldTest, EachSampleMissionsSamplePlayLandsItsRecipe) {
  for (int32_t fighter : kMissionFighters) {
    for (int m = 0; m < kit::kSampleChallengeMissions; ++m) {
      SCOPED_TRACE("fighter " + std::to_string(fighter) + " mission " + std::to_string(m));
      BattleWorld world;
      Start(world, fighter);
      Mission& mission = *Mission::GetInstance();
      mission.flags |= Mission::kComboRule;
      if (kit::SampleChallengeKeepsHeat(m)) {
        mission.flags |= Mission::kHeatHeal;
        mission.heatPercent = 100;
      }
      const std::vector<kit::SampleRecipeStep> recipe = kit::SampleChallengeRecipe(m);
      for (const kit::SampleRecipeStep& step : recipe) mission.AddCondition(step.move, step.text, "", 0);
      uint32_t furthest = 0;
      bool completed = false;
      std::vector<uint32_t> codes = kit::SampleChallengeDemo(m);
      codes.insert(codes.end(), 120, 5);
      for (uint32_t code : codes) {
        world.StepMasks(MaskOfCode(code), 0);
        completed = mission.CheckComboConditions() || completed;
        furthest = std::max(furthest, mission.conditionIndex);
      }
      EXPECT_EQ(furthest, uint32_t(recipe.size()));
      EXPECT_TRUE(completed);
      EXPECT_EQ(mission.stepsDone, 1u);
    }
  }
}

// Each lesson of classes B, C and D as its script sets it up (the coach's confirm waits left
// out) is cleared by its sample play, fed to the player's pad against the standing coach, by
// either sample fighter: the lesson's rule or recipe is a move the fighters have. The same
// play cut before its last input clears nothing: the lesson asks for its whole technique.
TEST_F(MissionWorldTest, EachSampleLessonOfClassesBToDIsClearedByItsSamplePlay) {
  GAME_CEventScriptBase& engine = GAME_CEventManager::GetInstance()->lessonEngine;
  const struct {
    uint32_t lessonClass, lessons;
    std::string (*source)(uint32_t);
  } classes[] = {{1, kit::kSampleClassBLessons, kit::SampleLessonClassBSource},
                 {2, kit::kSampleClassCLessons, kit::SampleLessonClassCSource},
                 {3, uint32_t(kit::kRosterFighters), kit::SampleLessonClassDSource}};
  for (const auto& c : classes)
    for (uint32_t position = 0; position < c.lessons; ++position)
      for (int32_t fighter : kMissionFighters)
        for (bool whole : {true, false}) {
          char label[32];
          std::snprintf(label, sizeof label, "Tutorial0%u_%02u_01", c.lessonClass + 1, position);
          SCOPED_TRACE(std::string(label) + " fighter " + std::to_string(fighter) + (whole ? "" : ", play cut"));
          BattleWorld world;
          Start(world, fighter);
          std::string source = c.source(position), error;
          for (size_t at; (at = source.find("Btl_ButtonPushWait\n")) != std::string::npos;)
            source.erase(at, std::strlen("Btl_ButtonPushWait\n"));
          kit::Bytes compiled;
          ASSERT_TRUE(kit::CompileEventScript(source, kit::EventSet::kLesson, &compiled, &error)) << error;
          ASSERT_EQ(engine.AttachScript(compiled.data(), compiled.size()), 1);
          ASSERT_GE(engine.StartEvent(label, 1), 0);
          engine.StepAll();
          Mission& mission = *Mission::GetInstance();
          ASSERT_EQ(mission.stepsTarget, 1u) << "the lesson was not set up";
          std::vector<uint32_t> codes = c.lessonClass == 3 ? kit::SampleLessonClassDPlay(position)
                                                           : kit::SampleLessonPlay(c.lessonClass, position);
          if (!whole) {
            // Neutral from the start of the last input on (the last press, or a motion's last key).
            auto last = std::find_if(codes.rbegin(), codes.rend(), [](uint32_t code) { return code != 5; });
            ASSERT_NE(last, codes.rend());
            const uint32_t lastCode = *last;
            while (last != codes.rend() && *last == lastCode) ++last;
            std::fill(last.base(), codes.end(), 5u);
          }
          codes.insert(codes.end(), 120, 5);
          for (uint32_t code : codes) {
            world.StepMasks(MaskOfCode(code), 0);
            if (mission.flags & Mission::kComboRule) mission.CheckComboConditions();
            else mission.CheckActionConditions();
          }
          engine.StopAll();
          EXPECT_EQ(mission.stepsDone, whole ? 1u : 0u);
        }
}

// The attacker of a hit is named by the move it performs, not its action: a recipe names moves.
TEST_F(MissionWorldTest, AHitIsNamedByTheAttackersMove) {
  BattleWorld world;
  Start(world, kMissionFighters[0]);
  const World& w = *Mission::GetWorld();
  for (uint32_t code : kit::SampleChallengeDemo(0)) {
    world.StepMasks(MaskOfCode(code), 0);
    if (w.StateFlags(1) & World::kHit) break;
  }
  ASSERT_TRUE(w.StateFlags(1) & World::kHit) << "the light attack did not land";
  EXPECT_STREQ(w.LastAttackerName(1), "NmlAtk5A");
  OBJ_CCharBase* attacker = world.Fighter(0);
  ASSERT_NE(attacker->PerformedMove(), nullptr);
  attacker->PerformedMove()->name = KS_Name32("LightJab");
  EXPECT_STREQ(w.LastAttackerName(1), "LightJab");
  EXPECT_STREQ(attacker->actionName.c_str(), "NmlAtk5A");
  // Without a move (an action started by other means) the action names the hit.
  attacker->lastRequest.extra = -1;
  EXPECT_STREQ(w.LastAttackerName(1), "NmlAtk5A");
}

// Written from the rules, not the sample's missions: keyword steps and the double-jump rule
// judged on a live battle played in numpad notation. "HJC" wants a high jump (down, then
// up), "JC" a plain jump; standing meets no double jump, a second jump in the air does, an
// air dash after the jump does not; a first player-action step survives the enemy being out
// of a combo while the player's next attack is live and the second step is a hit step.
TEST_F(MissionWorldTest, KeywordStepsAndTheDoubleJumpRuleReadTheLiveFighter) {
  const auto press = [](uint32_t word, uint32_t button) { return BattleWorld::MaskOf(word, 0) | GAME_GetButtonMaskCfg(0, button); };
  constexpr uint32_t kB = 1, kC = 2;
  const struct {
    const char* step;
    const char* inputs;
    bool met;
  } keywords[] = {{"HJC", "2*3 8*3 5*30", true}, {"HJC", "8*3 5*30", false},
                  {"JC", "8*3 5*30", true},      {"JC", "2*3 8*3 5*30", false}};
  for (const auto& k : keywords) {
    SCOPED_TRACE(std::string(k.step) + " after " + k.inputs);
    BattleWorld world;
    Start(world, kMissionFighters[0]);
    Mission& mission = *Mission::GetInstance();
    mission.flags |= Mission::kComboRule;
    mission.AddCondition(k.step, "T", "T_CMD", 1);
    bool met = false;
    for (uint32_t word : BattleWorld::Words(k.inputs)) {
      world.Step(word, 5);
      mission.CheckComboConditions();
      met = met || mission.conditionIndex == 1;
    }
    EXPECT_EQ(met, k.met);
  }

  const struct {
    const char* inputs;
    bool met;
  } airs[] = {{"5*20", false}, {"8*3 5*12 8*3 5*30", true}, {"8*3 5*12 6 5 6*3 5*30", false}};
  for (const auto& a : airs) {
    SCOPED_TRACE(std::string("doublejump after ") + a.inputs);
    BattleWorld world;
    Start(world, kMissionFighters[0]);
    Mission& mission = *Mission::GetInstance();
    mission.ruleName.Assign("doublejump");
    bool met = false;
    for (uint32_t word : BattleWorld::Words(a.inputs)) {
      world.Step(word, 5);
      mission.CheckActionConditions();
      met = met || mission.conditionIndex >= 1;
    }
    EXPECT_EQ(met, a.met);
  }

  // The medium attack whiffs from the start positions, then the heavy attack cancels it: the
  // enemy is in no combo, the player's action is neither step's name, and the heavy attack is
  // live, so the recipe holds its first step.
  BattleWorld world;
  Start(world, kMissionFighters[0]);
  Mission& mission = *Mission::GetInstance();
  mission.flags |= Mission::kComboRule;
  mission.AddCondition("NmlAtk5B", "T", "T_CMD", 1);
  mission.AddCondition("Special", "T", "T_CMD", 0);
  const uint32_t masks[] = {press(5, kB), press(5, kB), 0, 0, 0, 0, press(5, kC), press(5, kC)};
  bool heavyHeld = false;
  for (int frame = 0; frame < 40; ++frame) {
    world.StepMasks(frame < int(std::size(masks)) ? masks[frame] : 0, 0);
    mission.CheckComboConditions();
    if (std::string(world.Fighter(0)->actionName.c_str()) == "NmlAtk5C") {
      heavyHeld = true;
      EXPECT_EQ(mission.conditionIndex, 1u) << "frame " << frame;
    }
  }
  EXPECT_TRUE(heavyHeld) << "the heavy attack did not cancel the medium one";
  EXPECT_EQ(mission.conditionIndex, 0u) << "the recipe holds once the attacks are over";
}

TEST_F(MissionWorldTest, TheWordsReadTheFightersFlagsGaugeAndAirActions) {
  BattleWorld world;
  Start(world, kMissionFighters[1]);
  const World& w = *Mission::GetWorld();
  OBJ_CCharBase* player = world.Fighter(0);
  OBJ_CCharBase* enemy = world.Fighter(1);
  const Mission& mission = *Mission::GetInstance();

  // The enemy's special flag: an attack of the other side close above it.
  EXPECT_FALSE(mission.IsChallengeSpecial());
  enemy->statusFlags |= 0x2;
  EXPECT_TRUE(mission.IsChallengeSpecial());
  enemy->statusFlags &= ~0x2u;

  // A high jump and a live attack are the movement flags; the latter keeps a recipe alive.
  player->typeFlags |= 0x8 | 0x100;
  EXPECT_EQ(w.MovementFlags(0), World::kHighJump | World::kMovementHeld);
  player->typeFlags &= ~(0x8u | 0x100u);
  EXPECT_EQ(w.MovementFlags(0), 0u);

  // The alternative gauge while it holds at least 1, else the heat.
  player->heatGauge = 4000;
  player->altGauge = 1;
  EXPECT_EQ(w.GaugeValue(0), 1);
  player->altGauge = 0;
  EXPECT_EQ(w.GaugeValue(0), 4000);

  // Air actions left count the jumps only.
  player->airJumpsLeft = 0;
  player->airDashesLeft = 2;
  EXPECT_EQ(w.AirActionsLeft(0), 0);
  player->airJumpsLeft = 1;
  EXPECT_EQ(w.AirActionsLeft(0), 1);
  EXPECT_FALSE(w.UnlimitedJumps());
  SetGlobalParam(kUnlimitedJumpsParam, 1);
  EXPECT_TRUE(w.UnlimitedJumps());
  SetGlobalParam(kUnlimitedJumpsParam, 0);
}

}  // namespace

