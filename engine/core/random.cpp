/*
 * Draws MT19937 numbers from a table of generators addressed by index, and keeps a separate
 * presentation generator. Next32 renews the whole state through Regenerate when its countdown runs
 * out, then tempers one state word per call. The free functions draw from generator 0.
 */
#include "engine/core/random.h"

#include <memory>

namespace {

constexpr int kN = 624;
constexpr int kM = 397;

struct Generators {
  std::unique_ptr<VX_MTRandom[]> table;
  uint32_t count = 0;
};

Generators& Table() {
  static Generators generators;
  return generators;
}

}  // namespace

void VX_MTRandom::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kN; ++i) state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + uint32_t(i);
  // A countdown of 1 makes the next draw regenerate first, so raw seed words are never used as
  // output.
  countdown_ = 1;
  cursor_ = kN;
  seeded_ = 1;
}

void VX_MTRandom::Regenerate() {
  for (int i = 0; i < kN; ++i) {
    uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % kN] & 0x7FFFFFFFu);
    // Works in place and in ascending order: from i = 227 on, (i + kM) % kN picks words already
    // renewed in this pass.
    state_[i] = state_[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
  }
  cursor_ = 0;
  countdown_ = kN;
}

uint32_t VX_MTRandom::Next32() {
  if (!seeded_) Seed(5489u);
  if (--countdown_ == 0) Regenerate();
  uint32_t y = state_[cursor_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

void VX_Random::CreateGenerators(uint32_t n) {
  Table().table.reset(n ? new VX_MTRandom[n] : nullptr);
  Table().count = n;
}

VX_MTRandom* VX_Random::GetTable() { return Table().table.get(); }
uint32_t VX_Random::Count() { return Table().count; }

uint32_t VX_Random::NextIndexed(uint32_t n) {
  if (n >= Table().count) return 0;
  return Table().table[n].Next32();
}

uint32_t VX_Random::Next(uint32_t n) { return NextIndexed(n) >> 1; }

float VX_Random::NextFloat(uint32_t n) {
  if (n >= Table().count) return 0.0f;
  return static_cast<float>(Table().table[n].NextReal());
}

VX_MTRandom& VX_Random::Presentation() {
  static VX_MTRandom generator;
  return generator;
}

uint32_t VX_Random() { return VX_Random::Next(0); }

uint32_t VX_RandomRange(uint32_t lo, uint32_t hi) {
  // The range 0 to 0xFFFFFFFF wraps span to 0, which the modulo below must not see. For 5 to 9,
  // span is 5 and r = 13 gives 5 + 3 = 8.
  uint32_t span = hi - lo + 1;
  uint32_t r = VX_Random::Next(0);
  return span ? lo + r % span : lo + r;
}
