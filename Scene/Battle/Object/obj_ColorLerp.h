// Blending of two packed ARGB colours, as the battle's drawing and the HUD use it: each
// channel is t x a + (1 - t) x b, truncated and clamped to 0..255, so t = 1 gives a and
// t = 0 gives b.
#pragma once
#include <cstdint>

inline uint32_t LerpColorARGB(float t, uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const float v = t * float((a >> shift) & 0xFF) + (1.0f - t) * float((b >> shift) & 0xFF);
    const uint32_t c = v <= 0.0f ? 0u : v >= 255.0f ? 255u : uint32_t(v);
    out |= c << shift;
  }
  return out;
}
