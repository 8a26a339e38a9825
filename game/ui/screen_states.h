// The state blocks screens hand over to the next screen, kept inside the UI-object
// manager: a scene writes the next screen's block and then creates that screen. Each
// screen fills in its own block; until then it is empty.
#pragma once
#include <cstdint>

struct TitleLoopState {
  uint32_t state = 0;
  uint32_t objectHandle = 0;
  uint32_t stateFrames = 0;
};

struct CharSelectController {};
struct ProfileState {};
struct WinnerState {};
struct VSInfoState {};
struct StageInfoState {};
struct EndingState {};
