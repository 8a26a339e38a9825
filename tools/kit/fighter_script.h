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

  // The command id that sets a constant, or 0 for an unknown name.
  static uint32_t ConstantCommand(const std::string& constant);

 private:
  FighterScriptBuilder& Open(const char* name);
  ScriptBuilder& script_;
};

}  // namespace kit
