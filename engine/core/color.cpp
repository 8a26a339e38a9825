/*
 * Takes packed colours apart into 8-bit channels, does the arithmetic channel by channel and packs
 * the results again, alpha in the top byte, then red, green and blue. Integer sums pass through
 * Clamp and float results through ClampF, so Pack gets values in 0..255.
 */
#include "engine/core/color.h"

namespace {

uint32_t Clamp(int64_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Float to channel: truncate toward zero, then clamp; out-of-range floats saturate.
uint32_t ClampF(float v) {
  // Written as a negated test so that NaN also gives 0 and does not reach the cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

// Does not mask: a value above 255 would spill into the channel above it.
uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); }

}  // namespace

void VX_ColorSplit(uint32_t c, int* a, int* r, int* g, int* b) {
  *a = Channel(c, 24);
  *r = Channel(c, 16);
  *g = Channel(c, 8);
  *b = Channel(c, 0);
}

void VX_ColorToFloat4(uint32_t c, float* a, float* r, float* g, float* b) {
  *a = Channel(c, 24) / 255.0f;
  *r = Channel(c, 16) / 255.0f;
  *g = Channel(c, 8) / 255.0f;
  *b = Channel(c, 0) / 255.0f;
}

uint32_t VX_ColorFromFloat4(float a, float r, float g, float b) {
  return Pack(ClampF(a * 255.0f), ClampF(r * 255.0f), ClampF(g * 255.0f), ClampF(b * 255.0f));
}

uint32_t VX_MakeColorARGB(float a, float r, float g, float b) { return VX_ColorFromFloat4(a, r, g, b); }

uint32_t VX_ColorAdd(uint32_t c, int da, int dr, int dg, int db) {
  // Widened to 64 bits before adding, so a delta near the int limits cannot overflow.
  return Pack(Clamp(int64_t(Channel(c, 24)) + da), Clamp(int64_t(Channel(c, 16)) + dr),
              Clamp(int64_t(Channel(c, 8)) + dg), Clamp(int64_t(Channel(c, 0)) + db));
}

uint32_t VX_ColorAddColor(uint32_t c1, uint32_t c2) {
  return Pack(Clamp(Channel(c1, 24) + Channel(c2, 24)), Clamp(Channel(c1, 16) + Channel(c2, 16)),
              Clamp(Channel(c1, 8) + Channel(c2, 8)), Clamp(Channel(c1, 0) + Channel(c2, 0)));
}

uint32_t VX_ColorScale(uint32_t c, float fa, float fr, float fg, float fb) {
  return Pack(ClampF(Channel(c, 24) * fa), ClampF(Channel(c, 16) * fr), ClampF(Channel(c, 8) * fg),
              ClampF(Channel(c, 0) * fb));
}

uint32_t VX_ColorMultiply(uint32_t c1, uint32_t c2) {
  // A c2 channel of 255 gives the factor 1 and keeps c1; 128 by 128 gives 64.25, so 64.
  return VX_ColorScale(c1, Channel(c2, 24) / 255.0f, Channel(c2, 16) / 255.0f, Channel(c2, 8) / 255.0f,
                       Channel(c2, 0) / 255.0f);
}

uint32_t VX_ColorLerp(float t, uint32_t c1, uint32_t c2) {
  uint32_t out = 0;
  // t is not limited: outside 0..1 it extrapolates until ClampF saturates. With t = 0.25, 100
  // towards 200 gives 50 + 75 = 125.
  for (int shift = 0; shift < 32; shift += 8)
    out |= ClampF(Channel(c2, shift) * t + Channel(c1, shift) * (1.0f - t)) << shift;
  return out;
}
