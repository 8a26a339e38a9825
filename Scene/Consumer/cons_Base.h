// Front-end services the framework calls that the menus will own: closing every menu and
// the key-configuration focus test. The menu list is a stand-in until the menus exist: it
// counts the closes asked of it.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_UIFocusStack.h"

struct GAME_CFrontEndState {
  uint32_t menusClosed = 0;
};

inline GAME_CFrontEndState& GetFrontEndState() {
  static GAME_CFrontEndState state;
  return state;
}

struct CMenuItemManager {
  static void CloseAll() { ++GetFrontEndState().menusClosed; }
  // Opens (1) or closes (0) the menu.
  void SetActive(uint32_t on) { open = on; }
  uint32_t open = 0;
};

// 1 while the key-configuration menu holds the focus.
inline int IsKeyConfigMenuFocused() {
  VX_String32 name;
  name.Assign("KeyConfigMenu");
  return IsUIExclusiveName(name);
}
