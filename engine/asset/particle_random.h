// The particle system's random numbers: the classic C run-time generator (state x 214013
// + 2531011, bits 16 to 30 out, 0 to 32767), kept apart from the program's Mersenne
// generators so particles never disturb the battle's draws. Main thread only.
#pragma once
#include <cstdint>

class VX_ParticleRandom {
 public:
  static constexpr uint32_t kMax = 32767;

  static void Seed(uint32_t seed) { state_ = seed; }
  static uint32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFF;
  }
  // min + r mod (max - min + 1).
  static uint32_t IntRange(uint32_t min, uint32_t max) {
    uint32_t span = max - min + 1;
    uint32_t r = Next();
    return span ? min + r % span : min + r;
  }
  // lo + (hi - lo) x r / 32767.
  static float FloatRange(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next()) / kMax; }
  static float Fraction() { return static_cast<float>(Next()) / kMax; }

 private:
  static inline uint32_t state_ = 1;
};
