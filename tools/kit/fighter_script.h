// Writes a fighter's set-up functions: "PreInit" (run when the fighter is created) and
// "MatchInit" (run at every round start), filled with the fighter constant commands by
// the constant's name, so tests and sample fighters need not spell command ids.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/kit/ksscript.h"

namespace kit {

class FighterScriptBuilder {
 public:
  explicit FighterScriptBuilder(ScriptBuilder& script) : script_(script) {}

  // Opens one of the two set-up functions; End closes it.
  FighterScriptBuilder& PreInit() { return Open("PreInit"); }
  FighterScriptBuilder& MatchInit() { return Open("MatchInit"); }
  FighterScriptBuilder& End();
  // A constant by its field name ("walkFwdSpeed", "forcedProrationDefaults", ...) with its
  // operands in order; an unknown name or a wrong count throws std::invalid_argument.
  FighterScriptBuilder& Set(const std::string& constant, std::initializer_list<int32_t> values);
  // The two-letter file code and a sprite name of the register.
  FighterScriptBuilder& Code(const std::string& code);
  FighterScriptBuilder& SpriteName(int32_t index, const std::string& name);

  // Moves. CommonMoves redefines the shared walks, dashes and jumps; Move opens a record
  // with an input preset (0x100 to 0x511: motion by the low byte, button by the next
  // digit; 0x600 to 0x606 the special presets), the calls after it write that record and
  // EndMove closes it.
  FighterScriptBuilder& CommonMoves();
  FighterScriptBuilder& Move(const std::string& name, int32_t preset = 0);
  FighterScriptBuilder& MoveKind(int32_t kind);
  FighterScriptBuilder& MoveCondition(int32_t code);
  FighterScriptBuilder& MoveInput(int32_t code);
  FighterScriptBuilder& MoveAction(const std::string& action);
  // Free (no cancel permission needed) in the neutral, hit-stun and stun situations.
  FighterScriptBuilder& MoveFree(bool neutral, bool hitStun, bool stun);
  FighterScriptBuilder& MoveUseLimit(int32_t limit);
  FighterScriptBuilder& EndMove();
  // An easy-mode entry: the move and the input test that starts it.
  FighterScriptBuilder& EasyEntry(const std::string& move, int32_t inputTest);

  // Computer-player data of the open move. A key step is an input word (numpad direction
  // seen from the facing, buttons from 0x10 up) held for some frames; Macro makes the
  // computer play the move through its key steps instead of setting its inputs at once.
  // A macro move is never selected by input: it is a computer-only record (HumanUse(false))
  // whose key steps make the input of a real move.
  FighterScriptBuilder& CPUKey(uint32_t input, uint32_t frames);
  FighterScriptBuilder& CPUMacro();
  FighterScriptBuilder& HumanUse(bool on);
  FighterScriptBuilder& CPUUse(bool on);
  FighterScriptBuilder& CPUWeights(int32_t free, int32_t cancel);
  // The distance box (facing-relative x and y bounds, factors inside and outside) and the
  // factors at distance 0 and 2,400,000 (per mille).
  FighterScriptBuilder& CPUBox(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax, int32_t inside,
                               int32_t outside);
  FighterScriptBuilder& CPUNearFar(int32_t near, int32_t far);
  FighterScriptBuilder& CPUCooldown(int32_t min, int32_t max);
  FighterScriptBuilder& CPUThink(int32_t min, int32_t max);
  // Button k is pressed on even frames of the move's action until a frame drawn in [lo, hi).
  FighterScriptBuilder& CPUPressRange(int32_t button, int32_t lo, int32_t hi);
  FighterScriptBuilder& CPULevelRamp(int32_t lo, int32_t hi, int32_t atLo, int32_t atHi);
  FighterScriptBuilder& CPUGaugeRamp(int32_t lo, int32_t hi, int32_t atLo, int32_t atHi);
  // Factors while the opponent is stunned (first and second stun counters) and while it
  // jumps during this move.
  FighterScriptBuilder& CPUPunish(int32_t stun1, int32_t stun2);
  FighterScriptBuilder& CPUVersusJump(int32_t factor);
  // The weight of `follow` is scaled while `move` runs (both already defined).
  FighterScriptBuilder& CPUFollow(const std::string& move, const std::string& follow, int32_t factor);
  // Fighter-wide factors of jumps and backward moves.
  FighterScriptBuilder& CPUFactors(int32_t jump, int32_t back);

  // The command id that sets a constant, or 0 for an unknown name.
  static uint32_t ConstantCommand(const std::string& constant);

 private:
  FighterScriptBuilder& Open(const char* name);
  ScriptBuilder& script_;
};

}  // namespace kit
