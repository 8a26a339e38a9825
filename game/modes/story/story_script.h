// The story engine: story scenarios as blocks ("Str_mainhead" ... "Str_mainend", named
// "Str_subhead" blocks) of the story command set (story_commands.def). Start-up counts
// each scenario's checkpoints without attaching it.
#pragma once
#include <cstddef>

#include "game/modes/story/event_script_base.h"

class GAME_CStoryScript : public GAME_CEventScriptBase {
 public:
  static constexpr uint32_t kMaxLines = 8192;

  GAME_CStoryScript();
  int Link() override;

  // The checkpoint lines of a story script; with a bit array (one bit per line) their
  // bits are set. Reads its own bounded view: an attached script is left alone. A file
  // that does not fit its size counts 0.
  static uint32_t CountCheckpoints(const void* data, size_t size, uint8_t** bitset = nullptr);
};
