/*
 * Keeps one shared story state, whose closing clears both sides' active flags.
 */
#include "game/modes/story_mode_info.h"

GAME_CAdvModeInfo* GAME_CAdvModeInfo::GetInstance() {
  static GAME_CAdvModeInfo instance;
  return &instance;
}

void GAME_CAdvModeInfo::Close() { sideActive[0] = sideActive[1] = 0; }
