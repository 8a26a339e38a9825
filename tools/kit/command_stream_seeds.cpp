// Seeds of the command-stream fuzzer, in its own input form: per command two bytes that
// pick the command's position in the table (high byte first), one byte per name operand,
// four little-endian bytes per word operand, then one byte (a multiple of 8 starts a new
// sprite). Each seed runs one thousand-group of ids with one operand word throughout.
#include <string>

#include "Scene/Battle/Object/obj_CommandTable.h"
#include "tools/kit/ksscript.h"

namespace kit {

bool WriteCommandStreamFuzzSeeds(const std::string& root) {
  // Selector 23 (the object itself), selector 22 (the opponent), small and negative
  // literals; every command reads its operands from the same word.
  const uint32_t words[] = {0u, 1u, 22u, 23u, 100u, 0xFFFF8000u};
  bool ok = true;
  for (uint32_t word : words) {
    uint32_t group = 0xFFFFFFFFu;
    Bytes seed;
    auto flush = [&] {
      if (!seed.empty())
        ok &= WriteFile(root + "/command_stream_fuzz/group" + std::to_string(group) + "_" + std::to_string(word) + ".bin", seed);
      seed.clear();
    };
    for (uint32_t pick = 0; pick < kScriptCommandCount; ++pick) {
      const KS_CommandInfo& info = kScriptCommands[pick];
      if (info.id / 1000 != group) {
        flush();
        group = info.id / 1000;
      }
      seed.push_back(static_cast<uint8_t>(pick >> 8));
      seed.push_back(static_cast<uint8_t>(pick));
      for (char letter : ScriptParamLetters(info.id)) {
        if (letter == 'N' || letter == 'R' || letter == 'X') {
          seed.push_back(static_cast<uint8_t>(word));
        } else {
          for (int i = 0; i < 4; ++i) seed.push_back(static_cast<uint8_t>(word >> (8 * i)));
        }
      }
      seed.push_back(pick % 5 == 0 ? 0 : 1);
    }
    flush();
  }
  return ok;
}

}  // namespace kit
