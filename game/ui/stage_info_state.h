// The progress of the stage information screen, kept in the UI manager so that it
// outlives the scene (the profile screen's record begins with the same three words and
// runs the same steps): Start makes the screen's main object and reveals; Step answers 1
// once the screen may end (its main object ran out, a skip's fade ended, or the other side
// joined).
#pragma once
#include <cstdint>

struct StageInfoState {
  static constexpr int32_t kSkipFadeFrames = 30;

  // Creates "MainObject" on layer 0, clears the flags, reveals over one frame.
  void Start();
  uint32_t Step();

  uint32_t mainObject = 0;
  uint32_t challenger = 0;
  uint32_t skipRequested = 0;

 private:
  // Deletes the main object and closes joining; answers 1.
  uint32_t End();
};
