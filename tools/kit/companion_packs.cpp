/*
 * Builds the packs of a fixture fighter by layering changes over the ordinary test fighter's.
 * WriteCompanionFighterPacks first has that fighter written, adding a marker action, a doll move
 * and its function through a callback, then builds a second script for the objects and swaps it
 * into the script pack. Last it adds to the cell pack the cell that the marker action names. The
 * object script is the same for every code but for the body cell its actions show.
 */
#include "tools/kit/companion_packs.h"

#include <string>
#include <vector>

#include "tools/kit/fighter_script.h"
#include "tools/kit/jonbin.h"
#include "tools/kit/ksscript.h"
#include "tools/kit/pac.h"
#include "tools/kit/script_opcodes.h"

namespace kit {

namespace {

constexpr uint32_t kLoopLabel = 0;
constexpr uint32_t kSetInterrupt = 32;
constexpr uint32_t kOperate = 49;
constexpr uint32_t kRandomBytes = 13041;
// Operand kind that goes before a value's number; a 0 in the same place goes before a literal, as
// in {kBuiltIn, 48, 0, side}.
constexpr uint32_t kBuiltIn = 2;
constexpr uint32_t kFrames = 6;
constexpr int32_t kDollDistance = -150000;  // behind the fighter
constexpr int32_t kDollDrain = 2;

// An action that runs `setup` once and then loops on the body cell.
template <class Setup>
void Looping(ScriptBuilder& s, const std::string& name, const std::string& body, Setup setup) {
  s.Action(name);
  setup();
  // The label comes after what setup wrote, so the jump back repeats the cell without running
  // those commands again.
  s.Label(kLoopLabel).Cell(body, kFrames).Goto(kLoopLabel).End();
}

void Looping(ScriptBuilder& s, const std::string& name, const std::string& body) {
  Looping(s, name, body, [] {});
}

// A few frames, then the next action.
void Passing(ScriptBuilder& s, const std::string& name, const std::string& body, const std::string& next,
             const char* interrupt) {
  Looping(s, name, body, [&] {
    s.Command(kSetInterrupt, {interrupt});
    s.Cell(body, 4);
    // This one-frame cell holds the request back until the first cell's 4 frames are over;
    // straight after that cell, the request would run as the action begins.
    s.Cell(body, 1);  // commands after a cell run as it begins
    s.Request(next);
  });
}

// A function that notes its number in the user word and counts its calls.
void NotingFunction(ScriptBuilder& s, const std::string& name, int32_t number) {
  // The number overwrites the last one while the count adds up: from a count of 0, calls to
  // functions 2 and then 5 leave 5 in the user word and 2 in the count.
  s.Function(name)
      .Command(kSetUserWord, {number})
      .Command(kOperate, {0, kBuiltIn, kTestCallCount, 0, 1})
      .EndFunction();
}

void SummonObjects(ScriptBuilder& s, const std::string& body) {
  Looping(s, "QRSummoner", body, [&] {
    s.Command(kSetInterrupt, {"QR_Intrpt"});
    s.Command(kRandomBytes, {0, 4});
  });
  const char* summons[4] = {"FuncSummonWarm5A", "FuncSummonWarm5B", "FuncSummonWarm5C", "FuncSummonWarm5D"};
  for (int32_t i = 0; i < 4; ++i) NotingFunction(s, summons[i], i + 1);
  Looping(s, "Pip", body, [&] { s.Command(kSetInterrupt, {"PipControl"}); });
  for (const char* pose : {"PipHide", "PipNeutral", "PipPlayerDamage", "PipTurn", "PipDash", "PipDashUp",
                           "PipDashDown", "PipStorm"})
    Looping(s, pose, body);
  s.Action("BatDelete").Cell(body, 4).End();
}

void WindObjects(ScriptBuilder& s, const std::string& body) {
  Looping(s, "IMWind", body, [&] { s.Command(kSetInterrupt, {"IM_EasyModeWind"}); });
  for (int32_t n = 1; n <= 8; ++n) NotingFunction(s, "FuncWind" + std::to_string(n), n);
  s.Action("IMFlog");
  s.Label(kLoopLabel).Cell(body, 1).Command(kPrivateFunction, {"IM_FlogWindCheck", 0, 0, 0, 0, 0, 0, 0, 0}).Goto(kLoopLabel);
  for (int32_t side : {1, 2}) {
    // Sides 1 and 2 give labels 134 and 135. The Goto before them keeps the loop from running into
    // them, so they are reached by a jump alone; each notes its side and rejoins the loop. Nothing
    // here clears value 48, so it keeps the last side noted.
    s.Label(133 + static_cast<uint32_t>(side));
    s.Command(kSetValue, {kBuiltIn, 48, 0, side});
    s.Goto(kLoopLabel);
  }
  s.End();
}

void DollObjects(ScriptBuilder& s, const std::string& body) {
  Looping(s, "OVAct_Spawn", body, [&] {
    // Value 55 is a distance here, though the summon and wind functions use the same number for
    // their call count. Both values are set before the request, so they are in place when
    // following starts.
    s.Command(kSetValue, {kBuiltIn, 55, 0, kDollDistance});
    s.Command(kSetValue, {kBuiltIn, 57, 0, kDollDrain});
    s.Request("OVAct_Follow");
  });
  for (const char* name : {"OVAct_Follow", "OVAct_FMove", "OVAct_BMove", "OVAct_AirF", "OVAct_AirB", "OVAct_AirD",
                           "OVAct_AirRelay"})
    Looping(s, name, body, [&] { s.Command(kSetInterrupt, {"OvrixFollow"}); });
  for (const char* name : {"OVAct_FMoveEnd", "OVAct_BMoveEnd", "OVAct_Turn", "OVAct_Landing", "OVAct_SwitchFollow"})
    Passing(s, name, body, "OVAct_Follow", "OvrixFollow");
  // Airborne steps hand over to the air relay, where the ground ones above return to following.
  for (const char* name : {"OVAct_Jump", "OVAct_AirTurn", "OVAct_AirFEnd", "OVAct_AirBEnd", "OVAct_AirDEnd"})
    Passing(s, name, body, "OVAct_AirRelay", "OvrixFollow");
  Looping(s, "OVAct_Attack", body, [&] { s.Command(kSetInterrupt, {"OvrixAttack"}); });
  for (const char* name : {"OVAct_DamageLeg", "OVAct_DamageBody", "OVAct_OndrechtDamage"})
    Passing(s, name, body, "OVAct_DamageEnd", "OvrixDamage");
  Looping(s, "OVAct_DamageEnd", body, [&] { s.Command(kSetInterrupt, {"OvrixDamage"}); });
  // With no loop and no request, these run out after 4 frames.
  for (const char* name : {"OVAct_OverHeat", "OVAct_DamageDelete"}) s.Action(name).Cell(body, 4).End();
}

}  // namespace

BattlePacks WriteCompanionFighterPacks(const std::string& code) {
  const std::string body = code + "_body";
  BattlePacks packs = WriteTestFighterPacks(code, [&](ScriptBuilder& s) {
    FighterScriptBuilder(s).PreInit().Code(code).End();
    Looping(s, kTestMarkerAction, code + "_mark");
    Looping(s, kTestDollMove, body);
    s.Function(kTestDollMoveFunction)
        .Command(14001, {kTestDollMove, 1})
        .Command(14013, {kTestDollMove})
        .Command(14002)
        .EndFunction();
  });
  ScriptBuilder objects;
  Looping(objects, "EffLoop", body);
  SummonObjects(objects, body);
  WindObjects(objects, body);
  DollObjects(objects, body);
  // For the code "qr" this replaces "scr_qrea.bin".
  packs.scr = RewritePac(packs.scr, {{"scr_" + code + "ea.bin", objects.Build()}}, {});
  const JonRect marker{kTestMarkerBox[0], kTestMarkerBox[1], kTestMarkerBox[2], kTestMarkerBox[3]};
  // The cell's name must stay the one the marker action shows, code + "_mark". Its box spans x -60
  // to -40 and y -300 to -280, so it lies 280 to 300 pixels above the feet.
  packs.col =
      RewritePac(packs.col, {}, {{code + "_mark.jonbin", TestBodyCellWithMarks(code, {{kTestMarkerBoxKind, marker}})}});
  return packs;
}

}  // namespace kit
