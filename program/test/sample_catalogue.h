// The sample data's newest settings record: the catalogue version a netpeer beside the
// sample data names (a room's host refuses an older one).
#pragma once
#include <cstdint>
#include <string>

#include "game/framework/game_env.h"
#include "tools/kit/env_catalogue.h"

inline int SampleCatalogue() {
  const std::string text = kit::SampleCatalogueText();
  GAME_CGameEnv env;
  env.ParseCatalogueText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return env.GetDefaultIndex();
}
