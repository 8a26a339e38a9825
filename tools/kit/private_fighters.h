// Fixture fighters for the fighters' built-in routines: a script pack whose fighter has a
// given two-letter code, stands on its body cell in the actions listed, and carries the
// test's own actions and object actions. Tests place it in a battle world's script slot.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/ksscript.h"

namespace kit {

struct PrivateRoutineFighter {
  std::string fileCode;  // the slot's file code: names "scr_<fileCode>.bin" and its body cell
  std::string charCode;  // the fighter's code, given by "PreInit"
  std::vector<std::string> standing;  // actions that loop on the body cell
  std::function<void(ScriptBuilder&)> fighterActions;  // adds the fighter's test actions
  std::function<void(ScriptBuilder&)> objectActions;   // adds the object script's actions
};

// The pack: "scr_<fileCode>.bin" and "scr_<fileCode>ea.bin".
Bytes WritePrivateRoutineFighter(const PrivateRoutineFighter& fighter);

}  // namespace kit
