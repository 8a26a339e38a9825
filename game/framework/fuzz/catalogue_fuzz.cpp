/*
 * Parses the input as catalogue text, then reads the voice and sound counts back from the newest
 * record.
 */
#include <cstddef>
#include <cstdint>

#include "game/framework/game_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  env->ParseCatalogueText(data, size);
  const GAME_CSystemSettings* current = GAME_GetCurrentSystemSettings();
  // Wrapping sums: the table's numbers are the input's.
  volatile uint32_t sink = static_cast<uint32_t>(GAME_CGameEnv::GetMaxCharacter(current));
  // Runs past both ends of the valid fighters (15 to 17) and opponents (0 to 18).
  for (int f = -1; f <= 19; ++f)
    sink = sink + static_cast<uint32_t>(GAME_CGameEnv::GetPersonalSENum(current, f)) +
           static_cast<uint32_t>(GAME_CGameEnv::GetSpecialVoiceNum(current, f, f));
  return 0;
}
