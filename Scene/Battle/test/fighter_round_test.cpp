// The fighter's round start, action begin and per-frame state in a headless battle world:
// start positions, story, handicap and abyss health, the abyss speed and heat bonuses,
// the facing an action begin keeps, the post-stun, tech, cap and face-script timers, and
// two kit fighters on a scripted pad for 600 frames against a golden trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/test/abyss_run.h"
#include "Scene/Battle/test/command_bytes.h"
#include "Scene/Battle/test/script_fixture.h"
#include "Scene/Battle/test/world_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_session.h"
#include "tools/kit/fighter_script.h"

namespace {

class FighterRoundTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved717 = GAME_GetCurrentSystemSettings()->EtcKSVR2Function;
    for (int side = 0; side < 2; ++side) savedRecords[side] = GAME_GetGameWork().PlayerRecord[side];
    savedAbyss = *GetAbyssState();
    world.Start();
  }
  void TearDown() override {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = saved717;
    for (int side = 0; side < 2; ++side) GAME_GetGameWork().PlayerRecord[side] = savedRecords[side];
    *GetAbyssState() = savedAbyss;
    GAME_CAdvModeInfo::GetInstance()->battle.life[0] = 0;
    GAME_CMissionModeInfo::GetInstance()->cornerArmed = 0;
    GAME_CMissionModeInfo::GetInstance()->flags = 0;
    BATTLE_CObjectManager::GetInstance()->ruleFlags2 = 0;
    GAME_GetGameWork().GameMode = kModeVersus;
    ScriptTest::TearDown();
  }
  BattleWorld world;
  int32_t saved717 = 0;
  GAME_CPlayerRecord savedRecords[2];
  AbyssState savedAbyss;
};

// Tests that build their own worlds (one world lives at a time).
class FighterWorldTest : public ScriptTest {};

TEST_F(FighterRoundTest, TheStartPositionMovesByThePushWidthAlongTheFacingBeforeTheReset) {
  // The whole round start: set-up, round reset and the standing action, with the push box
  // that the fighter's set-up leaves (its script writes none).
  for (int player = 0; player < 2; ++player) {
    const OBJ_CCharBase* f = world.Fighter(player);
    EXPECT_EQ(f->pushWidth, 110) << player;
    EXPECT_EQ(f->pushHeight, 188) << player;
    EXPECT_EQ(f->posX, player == 0 ? -260000 : 260000) << player;
  }
  const struct {
    int player;
    int32_t width;
    uint32_t facingBefore;
    uint32_t missionFlags;
    int32_t x;
  } cases[] = {
      {0, 110, 0, 0, -260000},      {0, 120, 0, 0, -255000},       {0, 120, 1, 0, -265000},
      {1, 110, 1, 0, 260000},       {1, 120, 1, 0, 255000},        {1, 120, 0, 0, 265000},
      {0, 110, 0, 0x40000, 1465000}, {1, 110, 0, 0x20000, -1465000},
  };
  for (const auto& c : cases) {
    GAME_CMissionModeInfo::GetInstance()->cornerArmed = c.missionFlags != 0;
    GAME_CMissionModeInfo::GetInstance()->flags = c.missionFlags;
    OBJ_CCharBase* f = world.Fighter(c.player);
    f->pushWidth = c.width;
    f->facing = f->inputSide = c.facingBefore;
    f->InitForRound();
    EXPECT_EQ(f->posX, c.x) << c.player << " " << c.width << " " << c.facingBefore;
    EXPECT_EQ(f->facing, static_cast<uint32_t>(c.player));
    EXPECT_EQ(f->inputSide, static_cast<uint32_t>(c.player));
  }
}

TEST_F(FighterRoundTest, StoryHandicapAndNetworkRatesScaleTheStartHealth) {
  OBJ_CCharBase* f = world.Fighter(0);
  const int32_t full = f->GetMaxHealth();
  const struct {
    uint32_t mode;
    int32_t storyPercent;
    uint32_t rule;
    int32_t carry;
    uint32_t human;
    int32_t health;
  } cases[] = {
      {kModeStory, 0, 0, 1000, 1, full},        {kModeStory, 50, 0, 1000, 1, full / 2},
      {kModeStory, 100, 0, 1000, 1, full},      {kModeVersus, 0, 1, 1000, 1, full},
      {kModeVersus, 0, 1, 500, 1, full / 2},    {kModeVersus, 0, 1, 500, 0, full},  // computer player
      {kModeVersus, 0, 0, 500, 1, full},        // the rule is off
  };
  for (const auto& c : cases) {
    GAME_GetGameWork().GameMode = c.mode;
    GAME_CAdvModeInfo::GetInstance()->battle.life[0] = c.storyPercent;
    BATTLE_CObjectManager::GetInstance()->ruleFlags2 = c.rule;
    GAME_GetGameWork().PlayerRecord[0].HealthCarry = c.carry;
    GAME_GetGameWork().PlayerRecord[0].State = c.human;
    f->InitForRound();
    EXPECT_EQ(f->GetHealth(), c.health) << c.mode << " " << c.storyPercent << " " << c.carry << " " << c.human;
  }
}

TEST_F(FighterRoundTest, ANetworkMatchStartsEachSideAtItsHealthRateUnderRuleTwo) {
  OBJ_CCharBase* f = world.Fighter(0);
  const int32_t full = f->GetMaxHealth();
  GAME_GetGameWork().GameMode = kModeNetwork;
  GAME_CMatchBlock& match = GAME_GetNetworkSession()->match;
  const struct {
    uint32_t rule;
    int32_t rate0, rate1, health;
  } cases[] = {{2, 654, 1000, full * 654 / 1000}, {2, 1000, 300, full}, {0, 654, 1000, full}, {1, 654, 1000, full}};
  for (const auto& c : cases) {
    match.ruleWord = c.rule;
    match.healthRate[0] = c.rate0, match.healthRate[1] = c.rate1;
    f->InitForRound();
    EXPECT_EQ(f->GetHealth(), c.health) << c.rule << " " << c.rate0 << " " << c.rate1;
  }
  GAME_GetNetworkSession()->ResetMatch();
}

TEST_F(FighterRoundTest, AbyssStatsScaleSpeedsExceptTheWalkOfKind16AndGiveHeat) {
  GAME_GetGameWork().GameMode = kModeAbyss;
  AbyssState* abyss = GetAbyssState();
  abyss->statLevels[0][2] = 30;
  abyss->statLevels[0][3] = 50;
  abyss->statLevels[0][4] = 2;
  abyss->statLevels[0][5] = 1;
  const int block = AbyssState::IsPlayerSide(0);
  GiveAbyssSkill(block, 60);  // speed x 0.7: s = 1.05
  GiveAbyssSkill(block, 56);  // heat x 0.8: 24 of 30
  OBJ_CCharBase* f = world.Fighter(0);
  f->InitForRound();
  EXPECT_EQ(f->walkFwdSpeed, kit::kTestWalkSpeed * 1575 / 1000);
  EXPECT_EQ(f->walkBackSpeed, -kit::kTestBackWalkSpeed * 1575 / 1000);
  EXPECT_EQ(f->airDashFwdSpeed, 32550);
  EXPECT_EQ(f->airDashFwdDuration, 19);
  EXPECT_EQ(f->airDashCount, 3);
  EXPECT_EQ(f->airJumpCount, 3);
  EXPECT_EQ(f->heatGauge, 2400);
  EXPECT_EQ(f->GetHealth(), f->GetMaxHealth());

  f->kind = 16;
  f->ResetDefaults();
  f->InitForRound();
  EXPECT_NE(f->walkFwdSpeed, kit::kTestWalkSpeed * 1575 / 1000);  // the command scaled it instead
  EXPECT_EQ(f->airDashCount, 1);
  EXPECT_EQ(f->airJumpCount, 3);
  EXPECT_EQ(f->airDashFwdSpeed, 32550);
}

TEST_F(FighterRoundTest, StandAndCrouchKeepTheFacingOtherActionsTakeTheInputSide) {
  OBJ_CCharBase* f = world.Fighter(0);
  const struct {
    const VX_String32& name;
    uint32_t facing;
  } cases[] = {{script_name::CmnActStand, 1}, {script_name::CmnActCrouch, 1}, {script_name::CmnActFWalk, 0}};
  for (const auto& c : cases) {
    f->facing = 1;
    f->inputSide = 0;
    f->charStateFlags = 0x4;
    f->ActionBegin(c.name);
    EXPECT_EQ(f->facing, c.facing) << c.name.c_str();
    EXPECT_EQ(f->charStateFlags & 0xCu, 0x8u) << c.name.c_str();  // bit 0x8 takes bit 0x4, which goes
  }
}

TEST_F(FighterRoundTest, AnActionBeginStopsTheColourPulsesAndTheDrawingWordAfterTheColours) {
  OBJ_CCharBase* f = world.Fighter(0);
  f->mainColor.pulseOn = f->subColor.pulseOn = -1;
  for (uint32_t& colour : f->modelMaterial) colour = 0xFF804020u;
  f->ActionBegin(script_name::CmnActFWalk);
  EXPECT_EQ(f->mainColor.pulseOn, 0);
  EXPECT_EQ(f->subColor.pulseOn, 0);
  // The special material's colours (command 21009) last one action, as the object's do.
  for (const uint32_t colour : f->modelMaterial) EXPECT_EQ(colour, 0u);
}

TEST_F(FighterRoundTest, AfterTheRoundStartEasyEntriesGoToTheComboListWhichEveryActionEmpties) {
  OBJ_CCharBase* f = world.Fighter(0);
  EasyModeTable& t = f->easyModeTable;
  // "MatchInit" wrote the kit's one entry into the first-info list.
  EXPECT_EQ(t.easyListMode, 1);
  EXPECT_EQ(t.firstInfoCount, 1);
  EXPECT_STREQ(t.firstInfo[0].move.c_str(), "Strike");
  EXPECT_EQ(t.easyComboCount, 0);
  f->ExecuteCommand(Cmd(14035).Text("Strike", 32).Word(2).bytes.data());
  f->ExecuteCommand(Cmd(14045).Words({2, 50}).bytes.data());
  EXPECT_EQ(t.firstInfoCount, 1);
  ASSERT_EQ(t.easyComboCount, 1);
  EXPECT_EQ(t.combo[0].distanceMode, 2);
  f->ActionBegin(script_name::CmnActFWalk);
  EXPECT_EQ(t.easyComboCount, 0);
  // The entries are zeroed too: one added next starts without the old refinements.
  f->ExecuteCommand(Cmd(14035).Text("Strike", 32).Word(2).bytes.data());
  EXPECT_EQ(t.combo[0].distanceMode, 0);
  EXPECT_EQ(t.combo[0].distance, 0);
}

TEST_F(FighterRoundTest, PostStunTechCapsAndHeatCooldownCountAsTheirRulesSay) {
  OBJ_CCharBase* f = world.Fighter(0);
  f->postStunFrames = 1;
  f->hitStunFrames = 3;  // hit on the frame the post-stun count would end
  world.Step();
  EXPECT_EQ(f->postStunFrames, 5);
  f->hitStunFrames = 0;
  world.Step();
  EXPECT_EQ(f->postStunFrames, 4);

  f->framesSinceGuard = 9998;
  f->framesSinceDamage = 99999;
  world.Run("5*2");
  EXPECT_EQ(f->framesSinceGuard, 9999);
  EXPECT_EQ(f->framesSinceDamage, 100000);

  for (const int32_t rule : {1, 0}) {
    GAME_GetCurrentSystemSettings()->EtcKSVR2Function = rule;
    f->heatCooldown = 10;
    f->stopFrames = 5;
    world.Step();
    EXPECT_EQ(f->heatCooldown, rule ? 10 : 9) << rule;
    f->stopFrames = 0;
  }
}

TEST_F(FighterRoundTest, PointFramesRunOutOnUnstoppedFrames) {
  // Command 22008 gives the fighter a point for that many frames; a stopped frame keeps it.
  OBJ_CCharBase* f = world.Fighter(0);
  world.Run("5*5");  // into the standing loop, which no action begin interrupts
  ASSERT_TRUE(f->actionName == script_name::CmnActStand);
  f->Command22008(3);
  f->stopFrames = 5;
  world.Step();
  EXPECT_EQ(f->invulFrames, 3);
  f->stopFrames = 0;
  for (const int32_t want : {2, 1, 0, 0}) {
    world.Step();
    EXPECT_EQ(f->invulFrames, want);
  }
}

TEST_F(FighterWorldTest, ASecondTechPressWithin30FramesLocksTheTechOut) {
  // The press that comes 30 frames after the last one is free again.
  for (const int gap : {28, 29}) {
    BattleWorld w;  // writes the default key configuration the masks come from
    const uint32_t tech = GAME_GetAttackMask(0, 1) | GAME_GetAttackMask(0, 2);
    w.Start();
    OBJ_CCharBase* f = w.Fighter(0);
    w.StepMasks(tech, 0);
    EXPECT_EQ(f->techWindow, 3);
    w.StepMasks(0, 0);
    w.StepMasks(tech, 0);
    EXPECT_EQ(f->techWindow, 0);
    EXPECT_EQ(f->techLockedOut, 1);
    EXPECT_EQ(f->techLockout, 30);
    for (int i = 0; i < gap; ++i) w.StepMasks(0, 0);
    w.StepMasks(tech, 0);
    EXPECT_EQ(f->techWindow, gap == 29 ? 3 : 0) << gap;
    EXPECT_EQ(f->techLockedOut, gap == 29 ? 0 : 1) << gap;
  }
}

TEST_F(FighterWorldTest, TheOwnForwardDashFlagGivesOneDashOnTheLongDoubleTapAfterTheScripts) {
  const std::string code = battle_content::FileCode(0);
  const struct {
    bool flag;  // set by "PreInit", before the round start defines the common moves
    int32_t input;
    int32_t position;  // of "FDash" in the table: among the common moves, or after the scripts
  } cases[] = {{false, 217, 2}, {true, 249, -1}};
  for (const auto& c : cases) {
    BattleWorld world;
    world.Place(81, kit::WriteTestFighterPacks(code, [&](kit::ScriptBuilder& s) {
                      if (c.flag) kit::FighterScriptBuilder(s).PreInit().Set("constantFlag8", {1}).End();
                    }).scr);
    world.Start();
    const SkillTable& table = world.Fighter(0)->skillTable;
    // The common set less or with its dash, plus the kit's two moves.
    ASSERT_EQ(table.skillCount, 13 + 2) << c.flag;
    int dashes = 0;
    int32_t at = -1;
    for (int32_t i = 0; i < table.skillCount; ++i)
      if (table.records[i].name == KS_Name32("FDash")) ++dashes, at = i;
    ASSERT_EQ(dashes, 1) << c.flag;
    EXPECT_EQ(at, c.position < 0 ? table.skillCount - 1 : c.position) << c.flag;
    EXPECT_EQ(table.records[at].inputs[0], c.input) << c.flag;
    EXPECT_EQ(table.records[at].kind, 6) << c.flag;
    EXPECT_STREQ(table.records[at].actionName.c_str(), "CmnActFDash") << c.flag;
  }
}

TEST_F(FighterRoundTest, TheFaceScriptShowsEachTokenForItsCountButNotTheLastToken) {
  OBJ_CCharBase* f = world.Fighter(0);
  const struct {
    const char* text;
    const char* shown;  // the key after each frame
  } cases[] = {{"a3b2", "aa...."}, {"c4", "ccc..."}};
  for (const auto& c : cases) {
    // As command 18003 leaves it: the first token read.
    f->faceScript.Assign(c.text);
    f->faceKey = static_cast<uint8_t>(c.text[0]);
    f->faceKeyFrames = c.text[1] - '0';
    f->faceScriptPos = 2;
    std::string shown;
    for (int i = 0; i < 6; ++i) {
      world.Step();
      shown += f->faceKey ? static_cast<char>(f->faceKey) : '.';
    }
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

TEST_F(FighterRoundTest, AFaceKeyOfTheLowestCountWrapsInsteadOfOverflowing) {
  // "2147483648" reads as the lowest 32-bit count; one frame takes it to the highest, so
  // the key stays shown.
  OBJ_CCharBase* f = world.Fighter(0);
  VX_String128 text;
  text.Assign("x2147483648");
  f->LoadFaceScript(text);
  ASSERT_EQ(f->faceKeyFrames, INT32_MIN);
  world.Step();
  EXPECT_EQ(f->faceKey, 'x');
  EXPECT_EQ(f->faceKeyFrames, INT32_MAX);
}

// The moves the two kit fighters select on the scripted pad.
const char* const kGoldenMoves[2] = {
    "55:14:KitAttack 101:13:KitAttack 102:13:KitAttack 172:13:KitAttack 173:13:KitAttack 174:13:KitAttack "
    "244:13:KitAttack 245:13:KitAttack 246:13:KitAttack 451:13:KitAttack 452:13:KitAttack 453:13:KitAttack "
    "523:13:KitAttack 524:13:KitAttack 525:13:KitAttack 595:13:KitAttack 596:13:KitAttack ",
    "23:13:KitAttack 24:13:KitAttack 25:13:KitAttack 122:13:KitAttack 123:13:KitAttack 124:13:KitAttack "
    "221:13:KitAttack 222:13:KitAttack 223:13:KitAttack 320:13:KitAttack 321:13:KitAttack 322:13:KitAttack "
    "419:13:KitAttack 420:13:KitAttack 421:13:KitAttack 518:13:KitAttack 519:13:KitAttack "};

// FNV-1a over the bytes.
uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// One frame of the trace: both input tables, then the move each fighter's automatic-action
// chain started this frame (-1 none) with its action, then the state.
struct TraceFrame {
  uint64_t table = 0;
  int32_t selected[2] = {-1, -1};
  std::string requested[2];
  uint64_t state = 0;
  bool operator==(const TraceFrame& o) const {
    return table == o.table && selected[0] == o.selected[0] && selected[1] == o.selected[1] &&
           requested[0] == o.requested[0] && requested[1] == o.requested[1] && state == o.state;
  }
};

// Both sides' pads over 600 frames: directions that include taps, motions and holds, and
// buttons pressed in short bursts. The fighters' automatic-action chains choose the moves
// from the input within the frame.
std::vector<TraceFrame> ScriptedTrace() {
  static constexpr uint32_t kDirections[] = {5, 6, 5, 6, 3, 2, 1, 4, 7, 8, 9, 6, 2, 3};
  std::vector<TraceFrame> trace;
  BattleWorld w;
  w.Start();
  for (uint32_t i = 0; i < 600; ++i) {
    uint32_t masks[2];
    for (int side = 0; side < 2; ++side) {
      const uint32_t pace = side == 0 ? 5 : 7;
      masks[side] = BattleWorld::MaskOf(kDirections[(i / pace + side * 3) % 14], side);
      if (i % (side == 0 ? 9 : 11) < 2)
        masks[side] |= side == 0 ? GAME_GetAttackMask(0, (i / 9) % 4) : GAME_GetAttackMask(1, (i / 11) % 4);
    }
    TraceFrame frame;
    w.StepMasks(masks[0], masks[1]);
    frame.table = Fnv(&w.Fighter(0)->inputTable[0][0], sizeof w.Fighter(0)->inputTable);
    frame.table = Fnv(&w.Fighter(1)->inputTable[0][0], sizeof w.Fighter(1)->inputTable, frame.table);
    for (int side = 0; side < 2; ++side) {
      OBJ_CCharBase* f = w.Fighter(side);
      if ((f->frameFlags & OBJ_CBase::kFrameActionBegun) && f->lastRequest.extra >= 0) {
        frame.selected[side] = f->lastRequest.extra;
        frame.requested[side] = f->lastRequest.name.c_str();
      }
    }
    frame.state = w.HashNow();
    trace.push_back(frame);
  }
  return trace;
}

TEST_F(FighterWorldTest, TwoKitFightersOnAScriptedPadGiveTheGoldenTraceTwice) {
  const std::vector<TraceFrame> first = ScriptedTrace();
  const std::vector<TraceFrame> second = ScriptedTrace();
  EXPECT_TRUE(first == second);
  // The moves each side selected, frame by frame ("frame:move:action").
  std::string moves[2];
  for (size_t i = 0; i < first.size(); ++i)
    for (int side = 0; side < 2; ++side)
      if (first[i].selected[side] >= 0)
        moves[side] += std::to_string(i + 1) + ":" + std::to_string(first[i].selected[side]) + ":" +
                       first[i].requested[side] + " ";
  EXPECT_EQ(moves[0], kGoldenMoves[0]) << "fighter_trace moves 0";
  EXPECT_EQ(moves[1], kGoldenMoves[1]) << "fighter_trace moves 1";
  // Per kept frame: the input-table hash and the state hash.
  const struct {
    uint32_t frame;
    uint64_t table, state;
  } golden[] = {{1, 0x99c7128fe1e20e33ull, 0x09a4abd960757443ull},
                {300, 0xefd3e42d3a7970a2ull, 0xbc5c97b656fd70c0ull},
                {600, 0x0c5f0f48b36c3e16ull, 0xb81521b25ee2bfc5ull}};
  for (const auto& g : golden) {
    const TraceFrame& f = first[g.frame - 1];
    EXPECT_EQ(f.table, g.table) << "fighter_trace frame " << g.frame << std::hex << " table 0x" << f.table;
    EXPECT_EQ(f.state, g.state) << "fighter_trace frame " << g.frame << std::hex << " state 0x" << f.state;
  }
}

}  // namespace
