#include "tools/kit/sample_fighter.h"

#include <cstdio>
#include <initializer_list>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "tools/kit/attack_action.h"
#include "tools/kit/fighter_script.h"
#include "tools/kit/sample_fighter_actions.h"
#include "tools/kit/script_opcodes.h"

namespace kit {

namespace {

constexpr uint32_t kHoldForRelease = 5003;
constexpr uint32_t kEasyEntry = 14035;
constexpr uint32_t kCommonVoice = 7010;
constexpr int32_t kCommonVoices = 75;

// Move conditions and input codes of the move table.
constexpr int32_t kOnGround = 0x2000, kHeatHalf = 0x2002;
constexpr int32_t kQuarterCircle = 172;  // motion 0: down, down-forward, forward
constexpr int32_t kPressedA = 4, kPressedC = 22;
constexpr int32_t kStandA = 0x104, kStandB = 0x204, kStandC = 0x304;  // a button, not holding down
constexpr int32_t kThrowPreset = 0x600;                                // B and C together
constexpr int32_t kHeatPreset = 0x605;                                 // kind 2, fight phase only
// Input words of the key steps: a numpad direction and buttons A and C (0x10, 0x40).
constexpr uint32_t kButtonA = 0x10, kButtonC = 0x40;
// Cancel bits the attacks grant: kind-1 and kind-2 moves.
constexpr uint32_t kCancelKind1 = 0x1000, kCancelKind2 = 0x2000;
// Easy-mode input tests: button A, B, C.
constexpr int32_t kEasyA = 1, kEasyB = 2, kEasyC = 3;

using Fighter = OBJ_CCharBase;

// What makes the two fighters differ.
struct SampleStyle {
  int32_t health, walkForward, walkBack, damagePercent;
  uint32_t speedUp;  // frames taken off each attack's start-up (a faster fighter)
  int32_t specialSpeed;
};
constexpr SampleStyle kSampleStyles[2] = {{10000, 3000, 2500, 100, 1, 11000}, {11500, 2400, 2000, 115, 0, 7000}};

const SampleStyle& StyleOf(const std::string& code) { return code == "pk" ? kSampleStyles[1] : kSampleStyles[0]; }

// One attack's shape: level, damage, frames of start-up, active and recovery, its attack
// box (image pixels, forward is toward negative x) and the pose that strikes it.
struct AttackShape {
  const char* name;
  int32_t level, damage;
  uint32_t startup, active, recovery;
  JonRect box;
  Pose pose;
};
constexpr AttackShape kNormals[3] = {
    {"NmlAtk5A", 1, 300, 4, 3, 8, {-110, -140, 80, 40}, Pose::Punch},
    {"NmlAtk5B", 2, 500, 6, 4, 12, {-140, -110, 110, 50}, Pose::Kick},
    {"NmlAtk5C", 3, 800, 9, 5, 18, {-170, -160, 140, 70}, Pose::Kick},
};
constexpr AttackShape kSpecial = {"Special", 3, 900, 8, 10, 20, {-150, -150, 120, 120}, Pose::Punch};
constexpr AttackShape kGrip = {"Throw", 0, 0, 3, 2, 20, {-90, -150, 60, 100}, Pose::Grab};
constexpr AttackShape kThrowHit = {kSampleThrowExe, 4, 1200, 4, 4, 24, {-130, -180, 110, 180}, Pose::Slam};
constexpr AttackShape kHeat = {"HeatMove", 4, 2200, 12, 8, 30, {-220, -200, 190, 200}, Pose::Palm};

std::string CellName(const std::string& code, const char* action, const char* part) {
  return code + "_" + action + "_" + part;
}

// The three cells of an attack: start-up and recovery with the hurt box only, the active
// cell with the attack box too, its pose striking the box's far edge.
void AttackCells(FighterPackParts& parts, const AttackShape& shape) {
  parts.art->Cell(Pose::Windup, nullptr, CellName(parts.code, shape.name, "pre"));
  parts.art->Cell(shape.pose, &shape.box, CellName(parts.code, shape.name, "hit"));
  parts.art->Cell(Pose::Recover, nullptr, CellName(parts.code, shape.name, "end"));
}

// A launch into a backward down: the special of "pk", the throw's and the heat move's hit.
void Launch(AttackActionBuilder& a, int32_t bounces) {
  a.Hit(Fighter::kGroundReactionKind, 1).Hit(Fighter::kAirReactionKind, 1);
  a.Hit(Fighter::kLaunchX, 6000).Hit(Fighter::kLaunchY, 24000).Hit(Fighter::kLaunchGravity, 1500);
  a.Hit(Fighter::kGroundBounces, bounces).Hit(Fighter::kBounceRate, 60).Hit(Fighter::kHardDown, 10);
}

// The body of an attack action after its set-up: level and damage, then the three cells;
// the cancels open with the active cell.
void AttackBody(FighterPackParts& parts, AttackActionBuilder& a, const AttackShape& shape, const SampleStyle& style,
                uint32_t startup, bool cancels) {
  a.Level(shape.level).Damage(shape.damage).DamagePercent(style.damagePercent);
  a.Cell(CellName(parts.code, shape.name, "pre"), startup);
  a.Cell(CellName(parts.code, shape.name, "hit"), shape.active);
  if (cancels) a.Cancel(kCancelKind1).Cancel(kCancelKind2);
  a.Cell(CellName(parts.code, shape.name, "end"), shape.recovery);
}

// Normal attacks: standing, each chaining into the next (and into the special and the
// heat move) from its active cell; the easy-mode combo list names the next one.
void NormalAttacks(FighterPackParts& parts, const SampleStyle& style) {
  for (int i = 0; i < 3; ++i) {
    const AttackShape& shape = kNormals[i];
    AttackCells(parts, shape);
    AttackActionBuilder a(parts.script);
    a.Begin(shape.name).Command(kStandingAttack);
    a.Command(kEasyEntry, {i < 2 ? kNormals[i + 1].name : kSpecial.name, kEasyA});
    AttackBody(parts, a, shape, style, shape.startup - style.speedUp, true);
    a.End();
  }
}

// The special: a dashing strike; "pk"'s launches.
void SpecialMove(FighterPackParts& parts, const SampleStyle& style) {
  AttackCells(parts, kSpecial);
  AttackActionBuilder a(parts.script);
  a.Begin(kSpecial.name).Command(kStandingAttack);
  if (parts.code == "pk") Launch(a, 0);
  a.Level(kSpecial.level).Damage(kSpecial.damage).DamagePercent(style.damagePercent);
  a.Cell(CellName(parts.code, kSpecial.name, "pre"), kSpecial.startup - style.speedUp);
  a.Command(kSetXVelocity, {style.specialSpeed});
  a.Cell(CellName(parts.code, kSpecial.name, "hit"), kSpecial.active);
  a.Command(kSetXVelocity, {0});
  a.Cell(CellName(parts.code, kSpecial.name, "end"), kSpecial.recovery);
  a.End();
}

// The throw: a short grip that, when it lands, takes the opponent into its lock and
// starts the execution, which holds until the held side's escape window has run out and
// then hits and launches it; a reject within the window leaves it held until the reject's
// push breaks it off.
void ThrowActions(FighterPackParts& parts, const SampleStyle& style) {
  AttackCells(parts, kGrip);
  parts.script.Action(kGrip.name);
  parts.script.Command(kLockGrip, {kSampleThrowExe, 1, 0, 0});
  parts.script.Cell(CellName(parts.code, kGrip.name, "pre"), kGrip.startup);
  parts.script.Cell(CellName(parts.code, kGrip.name, "hit"), kGrip.active);
  parts.script.Cell(CellName(parts.code, kGrip.name, "end"), kGrip.recovery);
  parts.script.End();

  AttackCells(parts, kThrowHit);
  AttackActionBuilder a(parts.script);
  a.Begin(kThrowHit.name).Command(kLockExe, {1, 0, 0}).Command(kHoldForRelease, {1});
  Launch(a, 1);
  AttackBody(parts, a, kThrowHit, style, kThrowHit.startup, false);
  a.End();
}

// The heat move: pays half the heat gauge and launches with one ground bounce.
void HeatMove(FighterPackParts& parts, const SampleStyle& style) {
  AttackCells(parts, kHeat);
  AttackActionBuilder a(parts.script);
  a.Begin(kHeat.name).Command(kHeatAttack);
  Launch(a, 1);
  AttackBody(parts, a, kHeat, style, kHeat.startup, false);
  a.End();
}

// Frames each key step of a macro is held.
constexpr uint32_t kKeyFrames = 2;

// The computer-only move "CPU" + `action` of this kind on the ground that plays `keys`;
// left open for its weights.
FighterScriptBuilder& CPUMacroMove(FighterScriptBuilder& f, const char* action, int32_t kind,
                                   std::initializer_list<uint32_t> keys) {
  f.Move(std::string("CPU") + action)
      .MoveAction(action)
      .MoveKind(kind)
      .MoveCondition(kOnGround)
      .MoveFree(true, false, false)
      .HumanUse(false)
      .CPUMacro();
  for (uint32_t key : keys) f.CPUKey(key, kKeyFrames);
  return f;
}

// Constants, the common moves, the fighter's own moves with their computer-player data
// and key steps, the easy-mode first entries and the common voices' names.
void MatchInit(ScriptBuilder& script, const std::string& code) {
  const SampleStyle& style = StyleOf(code);
  FighterScriptBuilder f(script);
  f.MatchInit()
      .Set("health", {style.health})
      .Set("walkFwdSpeed", {style.walkForward})
      .Set("walkBackSpeed", {style.walkBack})
      .CommonMoves()
      .CPUFactors(300, 600);
  // The player's moves are not free of the cancel rules: each starts where the action
  // running grants its kind (neutral does), never from an action that grants none, such as
  // the first frames of a throw reject. Normals: the computer prefers them up close,
  // inside the box.
  const int32_t presets[3] = {kStandA, kStandB, kStandC};
  const int32_t reach[3] = {180000, 220000, 260000};
  for (int i = 0; i < 3; ++i) {
    f.Move(kNormals[i].name, presets[i])
        .CPUWeights(400 - 100 * i, 1000)
        .CPUBox(0, reach[i], -100000, 100000, 3000, 50)
        .CPUNearFar(1000, 100)
        .CPUThink(0, 10);
    if (i == 0) f.CPUPunish(2000, 2000).CPUPressRange(1, 4, 10);
    if (i == 2) f.CPUVersusJump(1500);
    f.EndMove();
  }
  // The special and the heat move: each a move selected by its input, which the computer
  // does not choose itself (weight 0), and a computer-only move whose key steps make that
  // input.
  // The special: quarter circle and A.
  f.Move(kSpecial.name)
      .MoveKind(1)
      .MoveCondition(kOnGround)
      .MoveInput(kQuarterCircle)
      .MoveInput(kPressedA)
      .CPUWeights(0, 0)
      .EndMove();
  CPUMacroMove(f, kSpecial.name, 1, {2, 3, 6 | kButtonA}).CPUWeights(150, 1500).CPUNearFar(1200, 400).CPUCooldown(60, 120).EndMove();
  // The throw: B and C together, for players only: with a computer-only throw move the test
  // worlds' state hashes depend on which fighters the process built before.
  f.Move(kGrip.name, kThrowPreset).CPUUse(false).EndMove();
  // The heat move: quarter circle and C with half the heat gauge, in the fight only; the
  // computer wants it more at higher levels and with a fuller gauge.
  f.Move(kHeat.name, kHeatPreset)
      .MoveCondition(kOnGround)
      .MoveCondition(kHeatHalf)
      .MoveInput(kQuarterCircle)
      .MoveInput(kPressedC)
      .CPUWeights(0, 0)
      .EndMove();
  CPUMacroMove(f, kHeat.name, 2, {2, 3, 6 | kButtonC})
      .MoveCondition(kHeatHalf)
      .CPUWeights(300, 3000)
      .CPULevelRamp(0, 1000, 300, 1500)
      .CPUGaugeRamp(500, 1000, 1000, 3000)
      .CPUCooldown(240, 400)
      .EndMove();
  // Chains the computer favours while an attack runs.
  f.CPUFollow(kNormals[0].name, kNormals[1].name, 3000)
      .CPUFollow(kNormals[1].name, kNormals[2].name, 3000)
      .CPUFollow(kNormals[2].name, kSpecial.name, 2000);
  f.EasyEntry(kNormals[0].name, kEasyA).EasyEntry(kNormals[1].name, kEasyB).EasyEntry(kNormals[2].name, kEasyC);
  for (int32_t entry = 0; entry < kCommonVoices; ++entry) {
    char name[16];
    std::snprintf(name, sizeof name, "%sv%03d", code.c_str(), static_cast<int>(entry));
    script.Command(kCommonVoice, {entry, name});
  }
  f.End();
}

}  // namespace

BattlePacks WriteSampleFighterPacks(const std::string& code) {
  const SampleStyle& style = StyleOf(code);
  FighterArt art(code);
  return WriteFighterPacks(
      code, [&](ScriptBuilder& script) { MatchInit(script, code); },
      [&](FighterPackParts& parts) {
        NormalAttacks(parts, style);
        SpecialMove(parts, style);
        ThrowActions(parts, style);
        HeatMove(parts, style);
      },
      {}, &art);
}

}  // namespace kit
