// What the battle and the front end need of the abyss screens, which do not exist yet: the
// screens' state with its message window, the item-get menu's open flag and the HUD's item
// boxes. Stand-ins until the abyss screens and menus are built. The run itself is
// abyss_state.h; its save block abyss_save.h.
#pragma once
#include <cstdint>

#include "game/modes/abyss_save.h"
#include "game/modes/abyss_state.h"

// The deepest floor reached with the fighter, drawn on the character select. A stand-in
// until the abyss screens exist: nothing is drawn.
inline void DrawAbyssMaxDepth(int32_t) {}

// The abyss screens' state: the message window and the page the abyss screen opens on.
struct AbyssUIState {
  void OpenMessage(int32_t message) { openMessage = message; if (message) messageState = 2; }
  void CloseMessage() { messageState = 0; }
  // Nothing open or closing: states 0, 1 and 4; negative states are busy.
  bool IsMessageIdle() const { return messageState == 0 || messageState == 1 || messageState == 4; }
  int32_t openMessage = -1;
  int32_t messageState = 0;
  uint32_t nextPage = 0;
  uint32_t pageFlag = 0;
  uint32_t progressUpdates = 0;
  uint32_t returnWord = 0;  // 1: the abyss screen opens as a return from the character select
};

AbyssUIState* GetAbyssUIState();
// The abyss item-get menu's open flag, and the HUD's item boxes redrawn (counted).
struct AbyssGetMenu {
  uint32_t open = 0;
  uint32_t itemBoxDraws = 0;
};
AbyssGetMenu* GetAbyssGetMenu();
inline void DrawAbyssItemBoxes() { ++GetAbyssGetMenu()->itemBoxDraws; }
// The abyss progress display's frame, run by the front end in abyss mode (counted until
// the display exists).
inline void UpdateAbyssProgressDisplay() { ++GetAbyssUIState()->progressUpdates; }
