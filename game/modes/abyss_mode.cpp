/*
 * Holds the single shared screen state and get menu, each built on first use.
 */
#include "game/modes/abyss_mode.h"

AbyssUIState* GetAbyssUIState() {
  static AbyssUIState state;
  return &state;
}

AbyssGetMenu* GetAbyssGetMenu() {
  static AbyssGetMenu menu;
  return &menu;
}
