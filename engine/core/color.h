// Packed 32-bit ARGB colour arithmetic. Every channel produced by arithmetic is
// truncated toward zero and clamped into 0..255.
#pragma once
#include <cstdint>

void VX_ColorSplit(uint32_t c, int* a, int* r, int* g, int* b);
void VX_ColorToFloat4(uint32_t c, float* a, float* r, float* g, float* b);
uint32_t VX_ColorFromFloat4(float a, float r, float g, float b);
uint32_t VX_MakeColorARGB(float a, float r, float g, float b);
uint32_t VX_ColorAdd(uint32_t c, int da, int dr, int dg, int db);
uint32_t VX_ColorAddColor(uint32_t c1, uint32_t c2);
uint32_t VX_ColorScale(uint32_t c, float fa, float fr, float fg, float fb);
uint32_t VX_ColorMultiply(uint32_t c1, uint32_t c2);
// c2 x t + c1 x (1 - t), per channel.
uint32_t VX_ColorLerp(float t, uint32_t c1, uint32_t c2);
