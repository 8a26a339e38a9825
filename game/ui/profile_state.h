// The profile screen's progress, kept in the UI manager: the stage information screen's
// three words and steps (its main object, a challenger, a skip) and the story text the
// build found for the fighter. Wait answers 1 once the screen is over and marks the
// current side's profile as shown.
#pragma once
#include <cstdint>

#include "game/ui/stage_info_state.h"

struct ProfileState : StageInfoState {
  ProfileState() { Init(); }
  // Clears the main object and the story text.
  void Init();
  uint32_t Wait();

  uint32_t storyText = 0;
  int32_t storyEntry = 0;
};
