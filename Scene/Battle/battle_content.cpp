/*
 * Turns a fighter index into its lower-case file code, giving an empty string when
 * GAME_FighterCode returns null for it.
 */
#include "Scene/Battle/battle_content.h"

#include <cctype>

#include "game/framework/key_value_text.h"

namespace battle_content {

std::string FileCode(int32_t fighter) {
  std::string code;
  if (const char* roster = GAME_FighterCode(fighter))
    for (const char* c = roster; *c; ++c) code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return code;
}

}  // namespace battle_content
