/*
 * Checks the 16-byte rating record and the arithmetic on it: creation, validity, the derived PSR
 * value and the update after a game. UpdateRatings first checks both records, brings them into one
 * byte order, grows each deviation by its idle time, and then applies the one-game formula tested
 * on its own as RatingUpdateOne. The deviation is stored as whole hundredths, so expected values
 * are cut, not rounded.
 */
#include "game/online/rating_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using RatingBytes = std::array<uint8_t, 16>;
constexpr int64_t kRatingNow = 1700000000;
constexpr int64_t kDay = 86400;

// Builds a record by hand: two marker bytes, the deviation x 100 low byte first, the rating as a
// float at 4 and the time at 8.
RatingBytes Make(float rating, uint16_t deviation100, int64_t time) {
  RatingBytes r{0x50, 0x39, uint8_t(deviation100), uint8_t(deviation100 >> 8)};
  std::memcpy(r.data() + 4, &rating, 4);
  std::memcpy(r.data() + 8, &time, 8);
  return r;
}
uint16_t Deviation100(const RatingBytes& r) { return uint16_t(r[2] | r[3] << 8); }
// Reverses each field by itself, not the record as a whole, which is how a machine of the other
// byte order would have written it.
RatingBytes Swapped(RatingBytes r) {
  std::swap(r[0], r[1]);
  std::swap(r[2], r[3]);
  std::reverse(r.begin() + 4, r.begin() + 8);
  std::reverse(r.begin() + 8, r.end());
  return r;
}

TEST(RatingRecord, ANewRecordIsItsBytes) {
  RatingBytes r{};
  InitRatingRecord(r.data(), kRatingNow);
  // 0x7D00 is 32000, a deviation of 320.00, and the float 0x44BB8000 is 1500.
  const uint8_t head[8] = {0x50, 0x39, 0x00, 0x7D, 0x00, 0x80, 0xBB, 0x44};
  EXPECT_EQ(std::memcmp(r.data(), head, 8), 0);
  EXPECT_TRUE(IsRatingRecordValid(r.data()));
  // The second argument works as a percentage held between 0 and 100: 566 at full weight, 283 at
  // 50, still 566 at 5000 and 0 at -5.
  EXPECT_EQ(CalcPSR(r.data(), 50), 283);
  EXPECT_EQ(CalcPSR(r.data(), 100), 566);
  EXPECT_EQ(CalcPSR(r.data(), 5000), 566);
  // The result stops at 999, and a rating that is not a number gives 0.
  EXPECT_EQ(CalcPSR(Make(9000, 3000, kRatingNow).data(), 100), 999);
  EXPECT_EQ(CalcPSR(r.data(), -5), 0);
  EXPECT_EQ(CalcPSR(Make(std::nanf(""), 3000, kRatingNow).data(), 100), 0);
}

TEST(RatingRecord, ValidityInEitherByteOrder) {
  EXPECT_FALSE(IsRatingRecordValid(nullptr));
  EXPECT_TRUE(IsRatingRecordValid(Make(0, 100, kRatingNow).data()));
  // Both ends, 0 and 10000, are allowed. NaN needs care because it compares false with every
  // bound.
  EXPECT_TRUE(IsRatingRecordValid(Make(10000, 100, kRatingNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(10000.5f, 100, kRatingNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(-1, 100, kRatingNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(std::nanf(""), 100, kRatingNow).data()));
  RatingBytes bad = Make(1500, 100, kRatingNow);
  bad[0] = 0x51;
  EXPECT_FALSE(IsRatingRecordValid(bad.data()));
  const RatingBytes other = Swapped(Make(1234.5f, 5000, kRatingNow));
  EXPECT_TRUE(IsRatingRecordValid(other.data()));
  // The value is read correctly although the record is still in the other byte order.
  EXPECT_EQ(GetRatingValue(other.data()), 1234.5f);
}

TEST(RatingRecord, OneGameUpdates) {
  float r, d;
  RatingUpdateOne(1500, 320, 1500, 320, &r, &d, 1.0f);
  // A win between equals with wide deviations moves the rating by 145.873 and narrows 320 to
  // 268.76.
  EXPECT_NEAR(r, 1645.873f, 0.001f);
  EXPECT_EQ(uint32_t(d * 100), 26876u);
  RatingUpdateOne(1600, 50, 1400, 100, &r, &d, 0.0f);
  EXPECT_NEAR(r, 1589.859f, 0.001f);
  EXPECT_EQ(uint32_t(d * 100), 4965u);
  RatingUpdateOne(1500, 30, 1500, 30, &r, &d, 0.5f);
  // 30 is the floor: more games cannot make a rating more certain than that.
  EXPECT_EQ(d, 30.0f);
}

TEST(RatingRecord, UpdateBothRecordsAfterGrowth) {
  // Both new at the same time: no growth; a win of A moves both by the same amount.
  RatingBytes a{}, b{};
  InitRatingRecord(a.data(), kRatingNow);
  InitRatingRecord(b.data(), kRatingNow);
  UpdateRatings(GAME_RatingGrowth{}, a.data(), b.data(), 1.0f, kRatingNow + 60);
  EXPECT_NEAR(GetRatingValue(a.data()), 1645.873f, 0.001f);
  // The loser drops by what the winner gains: 1500 - 145.873 = 1354.127.
  EXPECT_NEAR(GetRatingValue(b.data()), 1354.127f, 0.001f);
  EXPECT_EQ(Deviation100(a), 26876u);
  EXPECT_EQ(Deviation100(b), 26876u);
  // A record of the other byte order is converted in place, then updated.
  RatingBytes c = Swapped(Make(1600, 5000, kRatingNow)), e = Make(1400, 10000, kRatingNow);
  UpdateRatings(GAME_RatingGrowth{}, c.data(), e.data(), 0.0f, kRatingNow);
  EXPECT_EQ(c[0], 0x50);
  EXPECT_NEAR(GetRatingValue(c.data()), 1589.859f, 0.001f);
  EXPECT_EQ(Deviation100(c), 4965u);
}

TEST(RatingRecord, DeviationGrowsWithIdleDaysUpTo320) {
  // Ten idle days grow 50 to sqrt(2500 + 900 x 9) before the game; against an opponent
  // with the same rating a draw leaves the rating alone and shows the grown deviation.
  RatingBytes a = Make(1500, 5000, kRatingNow - 10 * kDay), b = Make(1500, 5000, kRatingNow - 10 * kDay);
  // Copies from before the update, kept for the checks with an invalid opponent at the end.
  RatingBytes a2 = a, b2 = b;
  UpdateRatings(GAME_RatingGrowth{}, a.data(), b.data(), 0.5f, kRatingNow);
  float r, d;
  // The grown deviation passes through the record's hundredths before the game is counted, so the
  // expected value has to start from 102.95 and not from the exact root, 102.956.
  const float grown = 10295 / 100.0f;  // trunc(sqrt(10600) x 100)
  RatingUpdateOne(1500, grown, 1500, grown, &r, &d, 0.5f);
  EXPECT_EQ(Deviation100(a), uint16_t(d * 100));
  EXPECT_EQ(GetRatingValue(a.data()), 1500.0f);
  int64_t stamp;
  std::memcpy(&stamp, a.data() + 8, 8);
  EXPECT_EQ(stamp, kRatingNow);
  // A year away grows no further than a new record.
  RatingBytes old = Make(1500, 5000, kRatingNow - 365 * kDay), fresh = Make(1500, 32000, kRatingNow);
  // 2500 + 900 x 364 has a root of about 574, which is held at 320, the same 32000 that the fresh
  // record carries.
  UpdateRatings(GAME_RatingGrowth{}, old.data(), fresh.data(), 0.5f, kRatingNow);
  EXPECT_EQ(Deviation100(old), Deviation100(fresh));
  // An invalid record on either side leaves both alone.
  RatingBytes bad = Make(20000, 5000, kRatingNow);
  // 20000 is above the allowed 10000. Both sides are checked before anything is written, so the
  // valid record keeps its time stamp as well as its rating.
  UpdateRatings(GAME_RatingGrowth{}, a2.data(), bad.data(), 1.0f, kRatingNow);
  EXPECT_EQ(a2, Make(1500, 5000, kRatingNow - 10 * kDay));
  UpdateRatings(GAME_RatingGrowth{}, bad.data(), b2.data(), 1.0f, kRatingNow);
  EXPECT_EQ(b2, Make(1500, 5000, kRatingNow - 10 * kDay));
}

}  // namespace
