// The UI focus stack of the front end: only the holder of the name on top receives menu
// input. Names are 32-byte buffers compared whole. A header-only stand-in until the
// front end exists; pushing past nine names or popping an empty stack is fatal.
#pragma once
#include "engine/core/fatal_error.h"
#include "engine/core/name_buffer.h"

struct GAME_CUIFocusStack {
  static constexpr int kDepth = 9;
  VX_String32 names[kDepth];
  int count = 0;
};

inline GAME_CUIFocusStack& GetUIFocusStack() {
  static GAME_CUIFocusStack stack;
  return stack;
}

inline void PushUIExclusiveName(const VX_String32& name) {
  GAME_CUIFocusStack& s = GetUIFocusStack();
  if (s.count >= GAME_CUIFocusStack::kDepth) {
    VX_FatalError("PushUIExclusiveName");
    return;
  }
  s.names[s.count++] = name;
}

inline void PopUIExclusiveName() {
  GAME_CUIFocusStack& s = GetUIFocusStack();
  if (s.count == 0) {
    VX_FatalError("PopUIExclusiveName");
    return;
  }
  s.names[--s.count] = VX_String32{};
}

// Every scene change returns the stack to rest, whatever menus or windows had pushed.
inline void ResetUIFocusStack() { GetUIFocusStack() = GAME_CUIFocusStack{}; }

// The name on top; an empty name when the stack is empty.
inline VX_String32 GetUIExclusiveName() {
  GAME_CUIFocusStack& s = GetUIFocusStack();
  return s.count ? s.names[s.count - 1] : VX_String32{};
}
