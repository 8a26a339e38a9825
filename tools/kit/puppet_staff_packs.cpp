/*
 * Builds the script packs of two companion fighters, and a cell pack whose body cell carries the
 * hover marks. Both script writers work alike: they make a fighter that stands in its common
 * actions, fill a second builder with the companion's actions through Loop and Then, and join the
 * two in Pack. A Loop action has no exit of its own, while a Then action moves on by request. The
 * actions that Then requests are all defined in the same object script, so a renamed action must
 * be renamed in both places.
 */
#include "tools/kit/puppet_staff_packs.h"

#include <cstdint>
#include <functional>

#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "tools/kit/fighter_packs.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"
#include "tools/kit/script_opcodes.h"

namespace kit {

namespace {

constexpr uint32_t kPrivateInterrupt = 32;
constexpr uint32_t kValueKind = 2;
constexpr uint32_t kLoopLabel = 0;
constexpr uint32_t kStaffCellFrames = 6;

// Emits one assignment made of two pairs: the target, as kind 2 and its id, and the source, as a
// literal and its number.
void SetValue(ScriptBuilder& s, int32_t id, int32_t value) {
  s.Command(kSetValue, {kValueKind, id, kLiteral, value});
}

// An action that runs `setup`, then loops on the body cell.
void Loop(ScriptBuilder& s, const std::string& name, const std::string& body,
          const std::function<void()>& setup = {}) {
  s.Action(name);
  // Setup comes before the label, so the jump back repeats only the cell and the setup's commands
  // run once per start. The test is needed because calling an empty std::function throws.
  if (setup) setup();
  s.Label(kLoopLabel);
  s.Cell(body, kStaffCellFrames);
  s.Goto(kLoopLabel);
  s.End();
}

// An action that runs `setup`, shows the body for `frames` (and one more), then asks for
// `next`.
void Then(ScriptBuilder& s, const std::string& name, const std::string& body, uint32_t frames,
          const std::string& next, const std::function<void()>& setup = {}) {
  s.Action(name);
  if (setup) setup();
  s.Cell(body, frames);
  s.Cell(body, 1);  // the commands after a cell run with it: the request waits for this one
  // For "MordelleStarting" frames is 8: the first cell lasts 8 frames and the request comes with
  // the ninth. Without the one-frame cell it would come with the first cell, as the action starts.
  s.Request(next);
  s.Cell(body, kStaffCellFrames);
  s.End();
}

// Every common action of the fighter stands on its body cell.
ScriptBuilder StandingFighter(const std::string& body) {
  ScriptBuilder fighter;
  // The common actions are one unbroken run of kAll, beginning at kFirstCommonAction.
  for (int i = 0; i < script_name::kCommonActionCount; ++i)
    Loop(fighter, script_name::kAll[script_name::kFirstCommonAction + i]->c_str(), body);
  return fighter;
}

Bytes Pack(const std::string& code, ScriptBuilder& fighter, ScriptBuilder& objects) {
  return WritePac({{"scr_" + code + ".bin", fighter.Build()}, {"scr_" + code + "ea.bin", objects.Build()}});
}

}  // namespace

Bytes WritePuppetFighterScripts(const std::string& code) {
  const std::string body = code + "_body";
  ScriptBuilder fighter = StandingFighter(body);
  ScriptBuilder o;
  // Makes a setup that stores m as value 47. It copies m but only refers to o, so it must run
  // while o is alive; Loop and Then call it before they return.
  auto mode = [&](int32_t m) { return [&o, m] { SetValue(o, 47, m); }; };
  Loop(o, kPuppetObject, body, [&] {
    o.Command(kPrivateInterrupt, {"MordelleIntrpt"});
    SetValue(o, 47, kPuppetOffMode);
  });
  Loop(o, "MordellePowerTurnOff", body, mode(kPuppetOffMode));
  Then(o, "MordelleStarting", body, 8, "MordelleControl", mode(0x420));
  Loop(o, "MordelleControl", body, mode(kPuppetActiveMode));
  Loop(o, "MordelleFWalk", body, [&] {
    SetValue(o, 47, kPuppetActiveMode);
    o.Command(kSetXVelocity, {4000});
  });
  Loop(o, "MordelleBWalk", body, [&] {
    SetValue(o, 47, kPuppetActiveMode);
    o.Command(kSetXVelocity, {-3000});
  });
  Then(o, "MordelleTurn", body, 4, "MordelleControl", [&] {
    SetValue(o, 47, kPuppetActiveMode);
    o.Command(2005);  // turns round
  });
  for (const char* attack : {"MordelleAtk4D", "MordelleAtk6D", "MordelleAtk8D", "MordelleAtk2D", "MordelleAtk3D",
                             "MordelleAtk22D", "MordelleAtkSpecialShot", "MordelleAtk623D", "MordelleAtk214D",
                             "MordelleAtk236D", "MordelleRush", "MordelleBomb", "MordelleStrike", "MordelleLock"})
    Then(o, attack, body, 12, "MordelleControl", mode(0x420));
  for (const char* damage : {"MordelleDamageBody", "MordelleDamageLeg"}) Loop(o, damage, body, mode(kPuppetDamagedMode));
  for (const char* end : {"MordelleDamageBodyEnd", "MordelleDamageLegEnd"})
    Then(o, end, body, 6, "MordelleControl", mode(0x400));
  Then(o, "MordelleOstrelDamage", body, 10, "MordellePowerTurnOff", mode(0x400));
  Loop(o, "MordelleDie", body, [&] { SetValue(o, 50, kPuppetDieHeal); });
  Loop(o, "MordelleDieForStory", body);
  // This action sets no mode; "MordellePowerTurnOff", which it asks for, sets the off mode.
  Then(o, "MordelleRevive", body, 6, "MordellePowerTurnOff");
  Loop(o, "MordelleRest", body, [&] {
    SetValue(o, 48, kPuppetRestDelay);
    SetValue(o, 49, kPuppetRestHeal);
  });
  for (const char* pose : {"MordelleSwitchCheck", "MordelleSwitchCheck2", "MordelleEntry1", "MordelleWinner1",
                           "MordelleWinner1_Jump", "MordelleRoundWinner", "MordelleEventVsOd04"})
    Loop(o, pose, body);
  return Pack(code, fighter, o);
}

Bytes WriteStaffFighterScripts(const std::string& code, bool steer) {
  const std::string body = code + "_body";
  ScriptBuilder fighter = StandingFighter(body);
  ScriptBuilder o;
  constexpr int32_t kHoverAndDown = 0x21;  // hovers; knocked down when its fighter is hit
  Loop(o, kStaffObject, body, [&] {
    o.Command(kPrivateInterrupt, {"SM_Rod"});
    // 0x21 | 0x2 is 0x23, one bit more than "RodNeutral" sets.
    SetValue(o, 60, kHoverAndDown | 0x2);
  });
  Loop(o, "RodNeutral", body, [&] { SetValue(o, 60, kHoverAndDown); });
  Loop(o, "RodEnkakuSousa", body, [&] { SetValue(o, 60, 0); });
  // A steering step ends when its flight is over; a timed one when the staff says so.
  Then(o, "RodEnkakuSousaAttack", body, steer ? kStaffFlightFrames : 999, "RodEnkakuSousaAttack", [&] {
    // The action requests itself, so this setup runs again on each pass. With steer a pass is 24
    // frames before the request; without it the 999-frame cell far outlasts the 14 frames given in
    // value 54.
    SetValue(o, 47, steer ? 1 : 0);
    SetValue(o, 53, kStaffLaunchSpeed);
    SetValue(o, 54, kStaffStepFrames);
  });
  Then(o, "RodEnkakuSousaLastAttack", body, 10, "RodReturn");
  Loop(o, "RodReturn", body, [&] { SetValue(o, 48, 1); });
  Then(o, "RodDamageDown", body, 20, "RodReturn", [&] { SetValue(o, 60, 0); });
  return Pack(code, fighter, o);
}

Bytes WriteStaffHoverCells(const std::string& code) {
  constexpr uint32_t kHoldKind = 13, kPointKind = 14;
  // Each mark is a position followed by two zeros; the hold mark becomes -50, -120, 0, 0.
  const Bytes cell = TestBodyCellWithMarks(code, {{kHoldKind, {kStaffHoldMark[0], kStaffHoldMark[1], 0, 0}},
                                                  {kPointKind, {kStaffPointMark[0], kStaffPointMark[1], 0, 0}}});
  return RewritePac(WriteTestFighterPacks(code).col, {{code + "_body.jonbin", cell}}, {});
}

}  // namespace kit
