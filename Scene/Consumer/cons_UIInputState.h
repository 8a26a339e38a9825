// The front end's UI input state: while its input-blocked word is non-zero, every
// focus-checked key query answers 0. A header-only stand-in until the front end exists.
#pragma once
#include <cstdint>

struct GAME_CUIInputState {
  uint32_t inputBlocked = 0;
  uint32_t trainingHitWord = 0;  // cleared when the eligible side lands a hit in training
};

inline GAME_CUIInputState& GetUIInputState() {
  static GAME_CUIInputState state;
  return state;
}
