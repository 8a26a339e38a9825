// The state blocks screens hand over to the next screen, kept inside the UI-object
// manager: a scene writes the next screen's block and then creates that screen. Each
// screen fills in its own block; until then it is empty.
#pragma once
#include <cstdint>

struct TitleLoopState {
  uint32_t state = 0;
  uint32_t objectHandle = 0;
  uint32_t stateFrames = 0;
  uint32_t startMode = 0;  // where the title loop starts: mode, sub-mode and flag
  uint32_t startSubMode = 0;
  uint32_t startFlag = 0;
};

struct CharSelectController {};
struct ProfileState {};
// What the winner screen shows: kind 0 a person beat the computer, 1 the computer won, 2 no
// winner, 3 a single-player win; the two fighters and the winner's side.
struct WinnerState {
  uint32_t kind = 0;
  int32_t winnerCharacter = 0;
  int32_t loserCharacter = 0;
  int32_t winnerSide = 0;
};
struct VSInfoState {};
struct StageInfoState {};
struct EndingState {};
