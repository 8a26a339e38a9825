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
