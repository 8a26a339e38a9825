/*
 * Keeps a player's rating as a 16-byte little-endian record and updates two such records after a
 * game with the Glicko formulas. UpdateRatings checks both records, brings them into this byte
 * order, widens each deviation for idle time and then runs RatingUpdateOne once per player. The
 * read-only functions convert a private copy instead, so the caller's bytes stay as they were.
 */
#include "game/online/rating_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr uint16_t kMagic = 0x3950;
constexpr uint16_t kSwappedMagic = 0x5039;
constexpr float kNewRating = 1500.0f, kNewDeviation = 320.0f, kLeastDeviation = 30.0f;
constexpr float kMaxRating = 10000.0f;

uint16_t ReadRecord16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
uint64_t GetLE(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}
void PutLE(uint8_t* p, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}
float GetFloat(const uint8_t* p) {
  const uint32_t bits = uint32_t(GetLE(p, 4));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
void PutFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutLE(p, bits, 4);
}

// Turns a record written in the other byte order into ours, in place.
void ToOwnOrder(uint8_t* r) {
  // The magic itself tells the order. After the swap it reads kMagic, so a second call changes
  // nothing.
  if (ReadRecord16(r) != kSwappedMagic) return;
  std::swap(r[0], r[1]);
  std::swap(r[2], r[3]);
  std::reverse(r + 4, r + 8);
  std::reverse(r + 8, r + 16);
}

// Needs a record already in our order. The first idle day is free and a clock set back counts as
// no time. With c = 30, a deviation of 50 left for 3 days counts 2 days: sqrt(2500 + 900 * 2) is
// about 65.57, stored as 6557.
void GrowDeviation(const GAME_RatingGrowth& growth, uint8_t* r, int64_t now) {
  float d = ReadRecord16(r + 2) / 100.0f;
  const int64_t then = int64_t(GetLE(r + 8, 8));
  float days = float(double(now - then) / 86400.0 - 1.0);
  if (!(days > 0.0f)) days = 0.0f;
  d = std::min(std::sqrt(d * d + growth.c * growth.c * days), kNewDeviation);
  PutLE(r + 8, uint64_t(now), 8);
  Put16(r + 2, uint32_t(d * 100.0f));
}

}  // namespace

void InitRatingRecord(uint8_t* record, int64_t now) {
  Put16(record, kMagic);
  Put16(record + 2, uint32_t(kNewDeviation * 100.0f));
  PutFloat(record + 4, kNewRating);
  PutLE(record + 8, uint64_t(now), 8);
}

// A NaN rating fails both comparisons and so is refused. The deviation and the time are not
// checked.
bool IsRatingRecordValid(const uint8_t* record) {
  if (!record) return false;
  uint8_t r[GAME_kRatingRecordSize];
  std::memcpy(r, record, sizeof r);
  ToOwnOrder(r);
  const float rating = GetFloat(r + 4);
  return ReadRecord16(r) == kMagic && rating >= 0.0f && rating <= kMaxRating;
}

float GetRatingValue(const uint8_t* record) {
  uint8_t r[GAME_kRatingRecordSize];
  std::memcpy(r, record, sizeof r);
  ToOwnOrder(r);
  return GetFloat(r + 4);
}

// The constant q is ln(10) / 400, and g shrinks the effect of an opponent whose own deviation is
// large. Two new players (1500, 320) give g of about 0.70 and e = 0.5, so the winner moves to
// about 1646 and the loser to about 1354, both with deviation near 269.
void RatingUpdateOne(float rating, float deviation, float opponentRating, float opponentDeviation,
                     float* newRating, float* newDeviation, float score) {
  const float q = 0.005756462924182415f;
  const float g = 1.0f / std::sqrt(1.0f + 9.941059619246028e-5f * opponentDeviation * opponentDeviation /
                                              9.86960506439209f);
  const float e = 1.0f / (1.0f + std::pow(10.0f, (rating - opponentRating) * g / -400.0f));
  const float dSquared = 1.0f / (3.313686539748676e-5f * g * g * e * (1.0f - e));
  const float s = 1.0f / (deviation * deviation) + 1.0f / dSquared;
  *newRating = rating + (q / s) * g * (score - e);
  *newDeviation = std::max(std::sqrt(1.0f / s), kLeastDeviation);
}

void UpdateRatings(const GAME_RatingGrowth& growth, uint8_t* a, uint8_t* b, float scoreA, int64_t now) {
  if (!IsRatingRecordValid(a) || !IsRatingRecordValid(b)) return;
  ToOwnOrder(a);
  ToOwnOrder(b);
  GrowDeviation(growth, a, now);
  GrowDeviation(growth, b, now);
  // All four values are read before either record is written, so each player is rated against the
  // other's strength before the game.
  const float ra = GetFloat(a + 4), da = ReadRecord16(a + 2) / 100.0f;
  const float rb = GetFloat(b + 4), db = ReadRecord16(b + 2) / 100.0f;
  float newA, devA, newB, devB;
  RatingUpdateOne(ra, da, rb, db, &newA, &devA, scoreA);
  RatingUpdateOne(rb, db, ra, da, &newB, &devB, 1.0f - scoreA);
  PutFloat(a + 4, newA);
  Put16(a + 2, uint32_t(devA * 100.0f));
  PutFloat(b + 4, newB);
  Put16(b + 2, uint32_t(devB * 100.0f));
}

int32_t CalcPSR(const uint8_t* record, int32_t matches) {
  // A broken record or count from a peer's profile shows 0 rather than a wild number.
  if (!IsRatingRecordValid(record) || matches <= 0) return 0;
  // Example: 50 matches at rating 1500 give 0.5 * 999 * 0.567, shown as 283.
  const float a = std::min(float(matches) / 100.0f, 1.0f);
  const float b = std::min(GetRatingValue(record) / 2645.0f, 1.0f);
  return int32_t(a * 999.0f * b);
}
