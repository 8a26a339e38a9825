// The scene each top mode starts with (1 title, 2 main menu, 3 and 8 character select,
// 4 story menus, 5 the network task, 6 replay theater, 7 tutorial menus, 9 legion).
#pragma once
#include <cstdint>

class VX_TaskList;

// Adds the mode's scene (or network task) to the list; nothing for any other mode.
void GAME_CreateTopModeScene(VX_TaskList* tasks, uint32_t mode);
