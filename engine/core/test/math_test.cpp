/*
 * Pins down the numeric conventions that callers of the math helpers depend on: angle units,
 * rounding, channel order, matrix layout and string limits. Expected values are mostly exact
 * integers, so a change from truncating to rounding shows at once. Random generators are compared
 * with known outputs of the reference Mersenne Twister. Curves must be created, filled and built,
 * in that order, before they are evaluated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/angle.h"
#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/mem_string.h"
#include "engine/core/random.h"
#include "engine/core/vx_math.h"

namespace {

TEST(Angle, SineTableQuadrants) {
  struct {
    // Input is in tenths of a degree and output in thousandths, with 999 as the peak: 300 is 30
    // degrees and gives 500. A full turn is 3600, so 3900 wraps to 300 and gives 500 again.
    int32_t in, out;
  } cases[] = {{0, 0}, {300, 500}, {900, 999}, {1799, 0}, {1800, 0}, {2700, -999}, {-1, 0}, {3599, 0}, {3600 + 300, 500}};
  for (auto c : cases) EXPECT_EQ(VX_Sin(c.in), c.out) << c.in;
  EXPECT_EQ(VX_Cos(0), 999);
  EXPECT_EQ(VX_SinTable[899], 999);
}

TEST(Angle, DiffAndDirection) {
  // Here a full turn is 360000. The difference takes the short way round, so 350000 to 10000 is
  // +20000. A half turn stays positive, and one step more turns into -179999.
  EXPECT_EQ(VX_AngleDiff(350000, 10000), 20000);
  EXPECT_EQ(VX_AngleDiff(0, 180000), 180000);
  EXPECT_EQ(VX_AngleDiff(0, 180001), -179999);
  EXPECT_EQ(VX_AngleNormalize(-1), 359999);
  struct {
    // Fractions are cut, not rounded, hence 44999 for 45 degrees. Straight down is 270001 because
    // it is 360000 less 89999.
    int x, y, out;
  } dirs[] = {{1, 0, 0}, {1, 1, 44999}, {0, 1, 89999}, {-1, 0, 179999}, {0, -1, 270001}};
  for (auto d : dirs) EXPECT_EQ(VX_AngleFromRadians(d.x, d.y), d.out) << d.x << "," << d.y;
}

TEST(Color, ArithmeticClampsPerChannel) {
  // The deltas come in the order alpha, red, green, blue: red 255 + 10 stays 255, and blue 16 - 30
  // stops at 0.
  EXPECT_EQ(VX_ColorAdd(0x80FF0010u, 0, 10, -20, -30), 0x80FF0000u);
  // 0.5 x 255 is 127.5, which is cut to 0x7F. Values outside 0 to 1 are clamped first.
  EXPECT_EQ(VX_ColorFromFloat4(1.5f, -0.2f, 0.5f, 1.0f), 0xFF007FFFu);
  EXPECT_EQ(VX_ColorAddColor(0x80808080u, 0x90102030u), 0xFF90A0B0u);
  EXPECT_EQ(VX_ColorMultiply(0xFFFFFFFFu, 0x80402010u), 0x80402010u);
  EXPECT_EQ(VX_ColorLerp(0.5f, 0x00000000u, 0xFFFFFFFFu), 0x7F7F7F7Fu);
  int a, r, g, b;
  VX_ColorSplit(0x01020304u, &a, &r, &g, &b);
  // The channels become the digits of one number, so two swapped channels would change it.
  EXPECT_EQ(a * 1000 + r * 100 + g * 10 + b, 1234);
}

TEST(MTRandom, MatchesTheReferenceGenerator) {
  VX_MTRandom fresh, seeded;
  seeded.Seed(5489);
  // A generator that was never seeded must behave as if seeded with 5489.
  EXPECT_EQ(fresh.Next32(), 3499211612u);
  EXPECT_EQ(seeded.Next32(), 3499211612u);
  // One output is already drawn and the loop draws 9998 more, so the next check sees number
  // 10,000.
  for (int i = 1; i < 9999; ++i) seeded.Next32();
  EXPECT_EQ(seeded.Next32(), 4123659995u);  // the reference 10,000th output
  VX_MTRandom a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next32(), b.Next32());
  EXPECT_EQ(a.Next31() >> 31, 0u);
}

TEST(Random, TableAndRange) {
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(1);
  VX_Random::GetTable()[1].Seed(1);
  EXPECT_EQ(VX_Random::NextIndexed(0), VX_Random::NextIndexed(1));
  for (int i = 0; i < 100; ++i) {
    uint32_t v = VX_RandomRange(5, 7);
    ASSERT_GE(v, 5u);
    ASSERT_LE(v, 7u);
    float f = VX_Random::NextFloat(1);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // Two generators exist, so index 5 is out of range and answers 0.
  EXPECT_EQ(VX_Random::NextIndexed(5), 0u);
}

TEST(Curve, TwoPointsAreLinearAndEndsExact) {
  VX_Curve curve;
  ASSERT_EQ(curve.Create(2), 1);
  float xs[] = {0, 10}, ys[] = {0, 20}, zs[] = {5, 5};
  for (int i = 0; i < 2; ++i) curve.GetX()[i] = xs[i], curve.GetY()[i] = ys[i], curve.GetZ()[i] = zs[i];
  ASSERT_EQ(curve.Build(2), 1);
  float x, y, z;
  curve.Evaluate(0.25f, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 5.0f);
  EXPECT_FLOAT_EQ(z, 5.0f);
  curve.Evaluate(1.0f, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 10.0f);
  // Build cannot use more points than Create made room for.
  EXPECT_EQ(curve.Build(3), 0);
}

TEST(Curve, PassesThroughEveryPoint) {
  VX_Curve curve;
  curve.Create(4);
  const float pts[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 2}};
  // Evaluate takes a fraction of the summed straight distances between points. The segments
  // measure about 2.236, 2.449 and 3.317, so point 1 lies at 2.236 / 8.002, or 0.279.
  float along[4] = {0};
  for (int i = 0; i < 4; ++i) {
    curve.GetX()[i] = pts[i][0], curve.GetY()[i] = pts[i][1], curve.GetZ()[i] = pts[i][2];
    if (i) {
      float dx = pts[i][0] - pts[i - 1][0], dy = pts[i][1] - pts[i - 1][1], dz = pts[i][2] - pts[i - 1][2];
      along[i] = along[i - 1] + std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  curve.Build(4);
  for (int i = 0; i < 4; ++i) {
    float x, y, z;
    curve.Evaluate(along[i] / along[3], &x, &y, &z);
    EXPECT_NEAR(x, pts[i][0], 1e-4);
    EXPECT_NEAR(y, pts[i][1], 1e-4);
    EXPECT_NEAR(z, pts[i][2], 1e-4);
  }
}

TEST(Matrix, ConventionsOfTheRenderer) {
  VX_Matrix t = VX_Matrix::Translation(1, 2, 3);
  VX_Vector3 p = VX_Vector3::TransformCoord({1, 1, 1}, t);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.z, 4);
  // Row vectors: x rotated 90 degrees about z points along +y.
  VX_Vector3 r = VX_Vector3::TransformCoord({1, 0, 0}, VX_Matrix::RotationZ(float(M_PI / 2)));
  EXPECT_NEAR(r.y, 1, 1e-6);
  VX_Matrix m = VX_Matrix::Multiply(VX_Matrix::YawPitchRoll(0.3f, 0.2f, 0.1f), t);
  VX_Matrix inv;
  float det = 0;
  ASSERT_EQ(VX_Matrix::Inverse(&inv, &det, m), 1);
  VX_Matrix id = VX_Matrix::Multiply(m, inv);
  // In a flat 4x4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], i % 5 == 0 ? 1 : 0, 1e-5);
  // A matrix that cannot be inverted is reported by the 0 result.
  EXPECT_EQ(VX_Matrix::Inverse(&inv, &det, VX_Matrix{}), 0);
  // The perspective projection maps the near plane to depth 0 and the far plane to 1.
  VX_Matrix proj = VX_Matrix::PerspectiveFovLH(1.0f, 1.5f, 1.0f, 100.0f);
  EXPECT_NEAR(VX_Vector3::TransformCoord({0, 0, 1}, proj).z, 0, 1e-6);
  EXPECT_NEAR(VX_Vector3::TransformCoord({0, 0, 100}, proj).z, 1, 1e-6);
  VX_Vector3 rotated{9, 9, 9};
  // A zero axis gives no direction to turn about, so the output keeps its 9.
  VX_Vector3::RotateAxis(&rotated, {1, 0, 0}, {0, 0, 0}, 1.0f);
  EXPECT_FLOAT_EQ(rotated.x, 9);
  // The axis has length 2 yet the result has length 1, so callers need not normalize it.
  VX_Vector3::RotateAxis(&rotated, {1, 0, 0}, {0, 0, 2}, float(M_PI / 2));
  EXPECT_NEAR(rotated.y, 1, 1e-6);
}

TEST(MemString, FillsCompareAndCut) {
  uint32_t words[3] = {};
  // The count is in 32-bit words, not bytes.
  VX_MemFill32(words, 0xA1B2C3D4u, 3);
  EXPECT_EQ(words[2], 0xA1B2C3D4u);
  EXPECT_EQ(VX_StrICmp("Data\\Pack", "dATA\\pACK"), 0);
  EXPECT_LT(VX_StrICmp("a", "b"), 0);
  char name[] = "stage.pac.bak";
  EXPECT_EQ(VX_CutExtension(name), 1);
  EXPECT_STREQ(name, "stage");
  EXPECT_EQ(name[9], 0);  // every full stop becomes a zero byte, not only the first
  EXPECT_STREQ(name + 6, "pac");
  EXPECT_EQ(VX_CutExtension(nullptr), 0);
}

TEST(MemString, JoinCutsLikeFormatting) {
  struct Case {
    // Capacity includes the closing zero: with 8 bytes, CHID_EV01 keeps seven characters. The
    // result is the length written, not the length wanted, and null parts are skipped.
    size_t capacity;
    std::initializer_list<const char*> parts;
    const char* joined;
  };
  const Case cases[] = {{16, {"CHID_", "EV01"}, "CHID_EV01"},
                        {8, {"CHID_", "EV01"}, "CHID_EV"},
                        {6, {"CHID_", "EV01"}, "CHID_"},
                        {1, {"A"}, ""},
                        {8, {nullptr, "B", "", "C"}, "BC"},
                        {8, {}, ""}};
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(VX_StrJoin(out, c.capacity, c.parts), std::strlen(c.joined)) << c.joined;
    EXPECT_STREQ(out, c.joined);
    if (c.capacity < sizeof out) {
      EXPECT_EQ(out[c.capacity], 'x') << "nothing past the capacity";
    }
  }
  char untouched = 'x';
  // With no capacity there is no room even for the closing zero, so the byte must stay.
  EXPECT_EQ(VX_StrJoin(&untouched, 0, {"A"}), 0u);
  EXPECT_EQ(untouched, 'x');
}

}  // namespace
