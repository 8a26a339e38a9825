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

  // The command id that sets a constant, or 0 for an unknown name.
  static uint32_t ConstantCommand(const std::string& constant);

 private:
  FighterScriptBuilder& Open(const char* name);
  ScriptBuilder& script_;
};

}  // namespace kit
