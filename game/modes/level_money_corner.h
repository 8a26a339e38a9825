// The player's level (from the save's point total) and money in the top right corner of
// the menus (the main menu and the gallery draw it).
#pragma once
#include <cstdint>

void DrawPlayerLevelAndMoney(int32_t layer, float alpha);
