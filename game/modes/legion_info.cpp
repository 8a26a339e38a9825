#include "game/modes/legion_info.h"

GAME_CLegionInfo* GAME_CLegionInfo::GetInstance() {
  static GAME_CLegionInfo instance;
  return &instance;
}
