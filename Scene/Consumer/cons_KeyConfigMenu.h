// The key-configuration menu that the character select opens over itself for one pad, and
// the reset of its state when the select's time runs out. Stand-ins until the menu exists:
// the menu never opens, so it never holds the focus.
#pragma once

inline void OpenKeyConfigMenu(int /*pad*/) {}
inline void ResetKeyConfig() {}
