// The state blocks screens hand over to the next screen, kept inside the UI-object
// manager: a scene writes the next screen's block and then creates that screen.
#pragma once
#include <cstdint>

#include "game/ui/char_select_controller.h"
#include "game/ui/ending_state.h"
#include "game/ui/profile_state.h"
#include "game/ui/stage_info_state.h"
#include "game/ui/vs_info_state.h"
#include "game/ui/winner_state.h"

// The title loop's progress (title_loop_state.cpp), kept here so that it outlives the
// scene: other scenes write `state` (and zero `stateFrames`) before they create a title
// loop; the title-loop commands read and write the ranking words.
struct TitleLoopState {
  static constexpr int32_t kFighters = 19;
  // Builds the record of start-up (state 3, ten fighters) and resets the control-tips line.
  TitleLoopState();

  // Runs the current state's handler once; 1 when the state is then an exit state (7, 9).
  int32_t Step();
  // Rows of the current ranking page: fighterCount on pages 3, 4 and 5, else 10.
  uint32_t GetRowCount() const;
  // The fighters the ranking pages list and their orders; answers 1.
  int32_t PrepareRanking();

  int32_t state;
  uint32_t objectHandle;
  int32_t stateFrames;
  int32_t fadingOut;
  int32_t startAccepted;
  int32_t idleTimeoutOn;
  int32_t rankingVariantB;
  int32_t pagesFinished;
  int32_t pageType;
  int32_t fighterCount;
  int32_t fighterList[kFighters];
  int32_t usageOrder[kFighters];
  int32_t diagramOrder[kFighters];
  uint32_t usageTotal;
  int32_t startPending;
  int32_t quitStage;
};
