// The player's level and money in the top right corner of the menus (the main menu and the
// gallery draw it). Until player levels exist the save's experience word stands for the
// level.
#pragma once
#include <cstdint>

void DrawPlayerLevelAndMoney(int32_t layer, float alpha);
