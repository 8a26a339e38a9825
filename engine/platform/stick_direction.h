// Turns a stick position (x right, y down, each -1 to 1) into direction bits: nothing
// inside radius 0.6, otherwise one of eight directions split at 22.5 degrees.
#pragma once
#include <cstdint>

uint32_t VX_StickToDirection(float x, float y, uint32_t up, uint32_t left, uint32_t right, uint32_t down);
