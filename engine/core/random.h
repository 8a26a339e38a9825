// The program's random generators: MT19937 as published (2002 initialisation).
// Generator 0 serves general randomness, generator 1 the battle's; replays reseed both,
// so a replayed battle draws the same numbers. Whatever only shows (stage event
// instances, fade shards) draws from the presentation generator instead, so drawing or
// not drawing a frame never moves the battle's generators. Main thread only.
#pragma once
#include <cstdint>

class VX_MTRandom {
 public:
  void Seed(uint32_t seed);
  uint32_t Next32();
  uint32_t Next31() { return Next32() >> 1; }
  // In [0, 1).
  double NextReal() { return Next32() * (1.0 / 4294967296.0); }
  // The whole state, read by the battle's state hash.
  static constexpr int kStateWords = 624;
  const uint32_t* StateWords() const { return state_; }
  uint32_t Countdown() const { return countdown_; }
  uint32_t Cursor() const { return cursor_; }
  uint32_t Seeded() const { return seeded_; }

 private:
  void Regenerate();

  uint32_t state_[624] = {};
  uint32_t countdown_ = 1;
  uint32_t seeded_ = 0;
  uint32_t cursor_ = 0;
};

class VX_Random {
 public:
  // Destroys the previous generators and makes n unseeded ones.
  static void CreateGenerators(uint32_t n);
  static VX_MTRandom* GetTable();
  static uint32_t Count();
  static uint32_t NextIndexed(uint32_t n);
  static uint32_t Next(uint32_t n);
  // Rounded to single precision, so 1.0 itself can come out.
  static float NextFloat(uint32_t n);
  // The presentation generator: outside the table, never reseeded by replays.
  static VX_MTRandom& Presentation();
};

// Generator 0's 31-bit output.
uint32_t VX_Random();
// lo + (generator 0's output modulo (hi - lo + 1)); callers pass lo <= hi.
uint32_t VX_RandomRange(uint32_t lo, uint32_t hi);
