// The reset values of the attack-data and hit-parameter records.
#include <cstring>

#include "Scene/Battle/Object/obj_Records.h"

namespace {

// Four bytes in memory order as one word.
int32_t Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  const uint8_t bytes[4] = {b0, b1, b2, b3};
  int32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

AttackData::AttackData() { Reset(); }

void AttackData::Reset() {
  // Word 10 (the throw flag) has only its first byte reset.
  uint8_t throwWord[4];
  std::memcpy(throwWord, &words[10], sizeof throwWord);
  std::memset(words, 0, sizeof words);
  int32_t* w = words;
  w[2] = kUnset;
  w[3] = 0x8000;
  w[4] = w[5] = w[6] = w[7] = kUnset;
  w[8] = 15;
  w[10] = Bytes(0, throwWord[1], throwWord[2], throwWord[3]);
  w[11] = kUnset;
  w[12] = 2;
  w[13] = w[14] = kUnset;
  for (int i = 15; i <= 19; ++i) w[i] = -1;
  w[20] = Bytes(0, 1, 0, 0);
  w[23] = kUnset;
  w[55] = kUnset;
  w[58] = 1;
  w[59] = 1000;
  w[60] = Bytes(0, 1, 1, 0);
  w[80] = w[81] = kUnset;
  w[88] = 1000000;
  w[89] = -1000000;
  w[95] = w[96] = -1;
  w[102] = 30;
}

void HitParams::Reset() {
  std::memset(header, 0, sizeof header);
  for (int32_t& word : words) word = AttackData::kUnset;
}

void HitParams::SetFixedDefaults() {
  header[0] = 1;
  for (int i = 1; i < 6; ++i) header[i] = 0;
  constexpr int32_t kFixed[kLastWord - kFirstWord + 1] = {100, 100, 100, 30, 30, 100, 100, 100, 100, 0, 0, 0,
                                                          100, 100, 0,   0,  80, 80,  0,   9,   9,   0, -1};
  for (int n = kFirstWord; n <= kLastWord; ++n) Word(n) = kFixed[n - kFirstWord];
}

namespace {

int32_t Greater(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

// Word 20 bytes 2, 3 are the low and overhead levels, word 21 bytes 0 to 3 the air level
// and the low, overhead and air crush levels.
int32_t AttackData::LowHeight() const { return Greater(Level8(20, 2), Level8(21, 1)); }
int32_t AttackData::HighHeight() const { return Greater(Level8(20, 3), Level8(21, 2)); }
int32_t AttackData::AirHeight() const { return Greater(Level8(21, 0), Level8(21, 3)); }
