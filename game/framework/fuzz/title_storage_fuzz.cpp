/*
 * Loads the input into the text table, then looks up one entry and reads all its bytes.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/framework/game_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GAME_CEnvPac* pac = GAME_GetTextTable();
  size_t n = size < GAME_CEnvPac::kCapacity ? size : GAME_CEnvPac::kCapacity;
  std::memcpy(pac->GetBuffer(), data, n);
  // Accept gets the uncut size, so it also meets sizes above the capacity.
  pac->Accept(static_cast<uint32_t>(size));
  uint32_t length = 0;
  const uint8_t* text = pac->Find("tmsenv.info", &length);
  volatile uint32_t sink = 0;
  for (uint32_t i = 0; text && i < length; ++i) sink = sink + text[i];
  sink = sink + static_cast<uint32_t>(pac->GetValue3());
  return 0;
}
