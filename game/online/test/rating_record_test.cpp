#include "game/online/rating_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using Record = std::array<uint8_t, 16>;
constexpr int64_t kNow = 1700000000;
constexpr int64_t kDay = 86400;

Record Make(float rating, uint16_t deviation100, int64_t time) {
  Record r{0x50, 0x39, uint8_t(deviation100), uint8_t(deviation100 >> 8)};
  std::memcpy(r.data() + 4, &rating, 4);
  std::memcpy(r.data() + 8, &time, 8);
  return r;
}
uint16_t Deviation100(const Record& r) { return uint16_t(r[2] | r[3] << 8); }
Record Swapped(Record r) {
  std::swap(r[0], r[1]);
  std::swap(r[2], r[3]);
  std::reverse(r.begin() + 4, r.begin() + 8);
  std::reverse(r.begin() + 8, r.end());
  return r;
}

TEST(RatingRecord, ANewRecordIsItsBytes) {
  Record r{};
  InitRatingRecord(r.data(), kNow);
  const uint8_t head[8] = {0x50, 0x39, 0x00, 0x7D, 0x00, 0x80, 0xBB, 0x44};
  EXPECT_EQ(std::memcmp(r.data(), head, 8), 0);
  EXPECT_TRUE(IsRatingRecordValid(r.data()));
  EXPECT_EQ(CalcPSR(r.data(), 50), 283);
  EXPECT_EQ(CalcPSR(r.data(), 100), 566);
  EXPECT_EQ(CalcPSR(r.data(), 5000), 566);
  EXPECT_EQ(CalcPSR(Make(9000, 3000, kNow).data(), 100), 999);
  EXPECT_EQ(CalcPSR(r.data(), -5), 0);
  EXPECT_EQ(CalcPSR(Make(std::nanf(""), 3000, kNow).data(), 100), 0);
}

TEST(RatingRecord, ValidityInEitherByteOrder) {
  EXPECT_FALSE(IsRatingRecordValid(nullptr));
  EXPECT_TRUE(IsRatingRecordValid(Make(0, 100, kNow).data()));
  EXPECT_TRUE(IsRatingRecordValid(Make(10000, 100, kNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(10000.5f, 100, kNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(-1, 100, kNow).data()));
  EXPECT_FALSE(IsRatingRecordValid(Make(std::nanf(""), 100, kNow).data()));
  Record bad = Make(1500, 100, kNow);
  bad[0] = 0x51;
  EXPECT_FALSE(IsRatingRecordValid(bad.data()));
  const Record other = Swapped(Make(1234.5f, 5000, kNow));
  EXPECT_TRUE(IsRatingRecordValid(other.data()));
  EXPECT_EQ(GetRatingValue(other.data()), 1234.5f);
}

TEST(RatingRecord, OneGameUpdates) {
  float r, d;
  RatingUpdateOne(1500, 320, 1500, 320, &r, &d, 1.0f);
  EXPECT_NEAR(r, 1645.873f, 0.001f);
  EXPECT_EQ(uint32_t(d * 100), 26876u);
  RatingUpdateOne(1600, 50, 1400, 100, &r, &d, 0.0f);
  EXPECT_NEAR(r, 1589.859f, 0.001f);
  EXPECT_EQ(uint32_t(d * 100), 4965u);
  RatingUpdateOne(1500, 30, 1500, 30, &r, &d, 0.5f);
  EXPECT_EQ(d, 30.0f);
}

TEST(RatingRecord, UpdateBothRecordsAfterGrowth) {
  // Both new at the same time: no growth; a win of A moves both by the same amount.
  Record a{}, b{};
  InitRatingRecord(a.data(), kNow);
  InitRatingRecord(b.data(), kNow);
  UpdateRatings(GAME_RatingGrowth{}, a.data(), b.data(), 1.0f, kNow + 60);
  EXPECT_NEAR(GetRatingValue(a.data()), 1645.873f, 0.001f);
  EXPECT_NEAR(GetRatingValue(b.data()), 1354.127f, 0.001f);
  EXPECT_EQ(Deviation100(a), 26876u);
  EXPECT_EQ(Deviation100(b), 26876u);
  // A record of the other byte order is converted in place, then updated.
  Record c = Swapped(Make(1600, 5000, kNow)), e = Make(1400, 10000, kNow);
  UpdateRatings(GAME_RatingGrowth{}, c.data(), e.data(), 0.0f, kNow);
  EXPECT_EQ(c[0], 0x50);
  EXPECT_NEAR(GetRatingValue(c.data()), 1589.859f, 0.001f);
  EXPECT_EQ(Deviation100(c), 4965u);
}

TEST(RatingRecord, DeviationGrowsWithIdleDaysUpTo320) {
  // Ten idle days grow 50 to sqrt(2500 + 900 x 9) before the game; against an opponent
  // with the same rating a draw leaves the rating alone and shows the grown deviation.
  Record a = Make(1500, 5000, kNow - 10 * kDay), b = Make(1500, 5000, kNow - 10 * kDay);
  Record a2 = a, b2 = b;
  UpdateRatings(GAME_RatingGrowth{}, a.data(), b.data(), 0.5f, kNow);
  float r, d;
  const float grown = 10295 / 100.0f;  // trunc(sqrt(10600) x 100)
  RatingUpdateOne(1500, grown, 1500, grown, &r, &d, 0.5f);
  EXPECT_EQ(Deviation100(a), uint16_t(d * 100));
  EXPECT_EQ(GetRatingValue(a.data()), 1500.0f);
  int64_t stamp;
  std::memcpy(&stamp, a.data() + 8, 8);
  EXPECT_EQ(stamp, kNow);
  // A year away grows no further than a new record.
  Record old = Make(1500, 5000, kNow - 365 * kDay), fresh = Make(1500, 32000, kNow);
  UpdateRatings(GAME_RatingGrowth{}, old.data(), fresh.data(), 0.5f, kNow);
  EXPECT_EQ(Deviation100(old), Deviation100(fresh));
  // An invalid record on either side leaves both alone.
  Record bad = Make(20000, 5000, kNow);
  UpdateRatings(GAME_RatingGrowth{}, a2.data(), bad.data(), 1.0f, kNow);
  EXPECT_EQ(a2, Make(1500, 5000, kNow - 10 * kDay));
  UpdateRatings(GAME_RatingGrowth{}, bad.data(), b2.data(), 1.0f, kNow);
  EXPECT_EQ(b2, Make(1500, 5000, kNow - 10 * kDay));
}

}  // namespace
