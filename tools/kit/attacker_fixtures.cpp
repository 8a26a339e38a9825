/*
 * Writes a set of test attacks into a script, most of them on one pattern. Fixture opens an
 * action, sets its level, lets a callback add the hit words and closes it after three cells;
 * GroundKind and Launcher hold the words that several attacks share. The throw stands apart: its
 * grip goes straight to the script and names a second action, which is built with the launcher
 * words.
 */
#include "tools/kit/attacker_fixtures.h"

#include <functional>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "tools/kit/attack_action.h"
#include "tools/kit/fighter_packs.h"
#include "tools/kit/sample_fighter_actions.h"

namespace kit {

namespace {

using Fighter = OBJ_CCharBase;

constexpr uint32_t kGuardCrushCommand = 11087;                      // guard-crush kind and strength
constexpr uint32_t kGuardLowCommand = 11035, kGuardHighCommand = 11036;  // the levels that must guard
constexpr uint32_t kHoldAtWall = 0x2000;                            // attack flag: the wall bound holds
constexpr uint32_t kStartup = 2, kActive = 4, kRecovery = 20;
constexpr int32_t kStanding = 4, kStandingLow = 5;  // reaction kinds: a standing hit, a standing low hit

// Gives ground and air hits the same reaction. A stun of 0 means that no hit-stun word is written,
// so it cannot be used to ask for a stun of zero frames.
void GroundKind(AttackActionBuilder& a, int32_t kind, int32_t stun) {
  a.Hit(Fighter::kGroundReactionKind, kind).Hit(Fighter::kAirReactionKind, kind);
  if (stun) a.Hit(Fighter::kHitStun, stun);
}

// Serves the launcher fixture with 2 ground bounces and the throw's execution with 1. It passes a
// stun of 0 on, so the hit-stun word is left alone.
void Launcher(AttackActionBuilder& a, int32_t groundBounces) {
  GroundKind(a, 1, 0);
  a.Hit(Fighter::kLaunchX, 6000).Hit(Fighter::kLaunchY, 24000).Hit(Fighter::kLaunchGravity, 1500);
  a.Hit(Fighter::kGroundBounces, groundBounces).Hit(Fighter::kBounceRate, 60).Hit(Fighter::kHardDown, 10);
  a.Hit(Fighter::kCrashUntechable, -1).Hit(Fighter::kAirUntechable, 20);
}

// A standing attack of a level whose hit words `arm` writes, then the cells.
void Fixture(ScriptBuilder& script, const std::string& code, const char* name, int32_t level,
             const std::function<void(AttackActionBuilder&)>& arm) {
  AttackActionBuilder a(script);
  a.Begin(name).Command(kStandingAttack).Level(level);
  // Has to run after Begin, whose reset would clear the hit words. An empty function is skipped,
  // because calling it would throw.
  if (arm) arm(a);
  // The cells last 2 + 4 + 20 = 26 frames, with the attack cell on frames 3 to 6.
  a.Cell(code + "_body", kStartup).Cell(TestAttackCell(code), kActive).Cell(code + "_body", kRecovery).End();
}

}  // namespace

void WriteAttackerFixtures(ScriptBuilder& script, const std::string& code) {
  // The bound must match the six names in kLevel. These actions differ in level and name but share
  // the reaction.
  for (int32_t level = 0; level < 6; ++level)
    Fixture(script, code, attacker::kLevel[level], level, [](AttackActionBuilder& a) { GroundKind(a, kStanding, 0); });
  Fixture(script, code, attacker::kLow, 1, [](AttackActionBuilder& a) { GroundKind(a, kStandingLow, 13); });
  Fixture(script, code, attacker::kLauncher, 4, [](AttackActionBuilder& a) { Launcher(a, 2); });
  Fixture(script, code, attacker::kWallBound, 4, [](AttackActionBuilder& a) {
    GroundKind(a, 12, 0);
    a.Hit(Fighter::kLaunchX, 40000).Hit(Fighter::kLaunchY, 12000).Hit(Fighter::kLaunchGravity, 1000);
    a.Hit(Fighter::kWallBounces, 1).Hit(Fighter::kWallRebound, 50).Hit(Fighter::kCrashUntechable, 30);
    a.Flag(kHoldAtWall, true);
  });
  Fixture(script, code, attacker::kStagger, 2, [](AttackActionBuilder& a) {
    GroundKind(a, 2, 0);
    a.Hit(Fighter::kStaggerA, 30).Hit(Fighter::kStaggerB, 20);
  });
  Fixture(script, code, attacker::kFreeze, 2, [](AttackActionBuilder& a) {
    GroundKind(a, 0, 14);
    a.Hit(Fighter::kFreezeLimit, 1).Hit(Fighter::kFreezeFrames, 5);
  });
  // Sets no reaction kind, unlike the other attacks built through Fixture.
  Fixture(script, code, attacker::kGuardCrush, 3, [](AttackActionBuilder& a) { a.Command(kGuardCrushCommand, {4, 1}); });
  Fixture(script, code, attacker::kUnblockable, 2, [](AttackActionBuilder& a) {
    GroundKind(a, 4, 15);
    a.Command(kGuardLowCommand, {1}).Command(kGuardHighCommand, {1});
  });

  // The throw: the grip takes the opponent into the lock and starts the execution, whose
  // hit launches it.
  script.Action(attacker::kThrow);
  // The first argument must be the name of the action begun below, or the grip would point at
  // another one. No AttackActionBuilder is used for the grip, so no record reset is written into
  // it.
  script.Command(kLockGrip, {attacker::kThrowExe, 1, 0, 0});
  script.Cell(code + "_body", kStartup).Cell(TestAttackCell(code), kActive).Cell(code + "_body", kRecovery).End();
  AttackActionBuilder exe(script);
  exe.Begin(attacker::kThrowExe).Command(kLockExe, {1, 0, 0}).Level(4).Damage(1200);
  Launcher(exe, 1);
  exe.Cell(code + "_body", kStartup).Cell(TestAttackCell(code), kActive).Cell(code + "_body", kRecovery).End();
}

}  // namespace kit
