/*
 * Pins the deterministic maths functions to exact results, so that a change in even the last bit
 * is noticed. Golden tables included from a separate file give inputs and expected outputs, and
 * the float entries are stored as bit patterns. Hand-written cases then cover signed zeros,
 * infinities, NaN, arguments outside the domain and conversion limits. The last test checks that
 * the matrix and quaternion code agrees with the same functions.
 */
#include "engine/core/det_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/angle.h"
#include "engine/core/vx_math.h"

namespace {

#include "engine/core/test/det_math_golden.inc"

constexpr double kPi = 3.14159265358979323846;

TEST(DetMath, AngleFromRadiansMatchesTheGoldenTable) {
  // The documented examples first: single-precision pi is a little larger than pi.
  EXPECT_EQ(VX_AngleFromRadians(1, 1), 44999);
  // A quarter turn backwards lands one unit above 270000, while the eighth turn lands one below
  // 45000. Both fit a size cut towards zero before wrapping: 360000 - 89999 = 270001.
  EXPECT_EQ(VX_AngleFromRadians(0, -1), 270001);
  // The table is flat, with y as the outer loop and x as the inner one: 41 * 41 = 1681 entries.
  // Changing the loop order or the range would pair points with the wrong angles.
  int index = 0;
  for (int32_t y = -20; y <= 20; ++y)
    for (int32_t x = -20; x <= 20; ++x) EXPECT_EQ(VX_AngleFromRadians(x, y), kAngleGrid[index++]) << x << ", " << y;
  for (const AngleCase& c : kAngleCases) EXPECT_EQ(VX_AngleFromRadians(c.x, c.y), c.angle) << c.x << ", " << c.y;
}

TEST(DetMath, TrigonometryIsCorrectlyRoundedOnTheGoldenTable) {
  struct {
    const char* name;
    float (*f)(float);
    const FloatCase* cases;
    size_t count;
  } tables[] = {{"sin", VX_DetSin, kSinCases, std::size(kSinCases)},
                {"cos", VX_DetCos, kCosCases, std::size(kCosCases)},
                {"tan", VX_DetTan, kTanCases, std::size(kTanCases)},
                {"acos", VX_DetAcos, kAcosCases, std::size(kAcosCases)}};
  for (const auto& t : tables) {
    for (size_t i = 0; i < t.count; ++i) {
      // Inputs and outputs travel as bits, because comparing floats would take -0 for 0 and would
      // never match a NaN.
      const float in = std::bit_cast<float>(t.cases[i].in);
      EXPECT_EQ(std::bit_cast<uint32_t>(t.f(in)), t.cases[i].out) << t.name << "(" << in << ")";
    }
  }
}

TEST(DetMath, EdgesOfTheDomains) {
  // The sign bit is tested because -0.0f == 0.0f holds and an equality check would miss a lost
  // sign.
  EXPECT_TRUE(std::signbit(VX_DetSin(-0.0f)));
  EXPECT_EQ(VX_DetCos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(VX_DetSin(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isnan(VX_DetCos(std::numeric_limits<float>::quiet_NaN())));
  // Huge arguments lose accuracy but stay in range.
  for (float huge : {1.0e20f, -3.0e38f, 123456789.0f}) {
    EXPECT_LE(std::fabs(VX_DetSin(huge)), 1.0f) << huge;
    EXPECT_LE(std::fabs(VX_DetCos(huge)), 1.0f) << huge;
  }
  EXPECT_EQ(VX_DetAcos(1.0f), 0.0f);
  EXPECT_EQ(VX_DetAcos(-1.0f), float(kPi));
  // The literal rounds to the first float above 1, the smallest step outside the domain, and must
  // give NaN rather than be clamped to 0.
  EXPECT_TRUE(std::isnan(VX_DetAcos(1.0000001f)));
  EXPECT_TRUE(std::isnan(VX_DetAcos(std::numeric_limits<float>::quiet_NaN())));

  // The sign of a zero y picks the side of the cut: with x negative or -0, y = 0 gives pi and y =
  // -0 gives -pi.
  struct {
    double y, x, out;
  } atan2s[] = {{0.0, 0.0, 0.0},   {-0.0, 0.0, -0.0}, {0.0, -0.0, kPi}, {-0.0, -0.0, -kPi}, {0.0, -1.0, kPi},
                {-0.0, -1.0, -kPi}, {1.0, 0.0, kPi / 2}, {-1.0, -0.0, -kPi / 2}, {1.0, 1.0, kPi / 4}};
  for (auto c : atan2s) {
    const double a = VX_DetAtan2(c.y, c.x);
    EXPECT_EQ(a, c.out) << c.y << ", " << c.x;
    // Needed besides the equality above it, which cannot tell the expected -0 of the second case
    // from 0.
    EXPECT_EQ(std::signbit(a), std::signbit(c.out)) << c.y << ", " << c.x;
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(VX_DetAtan2(inf, inf), kPi / 4);
  EXPECT_EQ(VX_DetAtan2(1.0, -inf), kPi);
  EXPECT_TRUE(std::isnan(VX_DetAtan2(std::nan(""), 1.0)));
}

TEST(DetMath, FloatToIntTruncatesAndSaturates) {
  // The limits are tried on both sides: 2147483647.9 still truncates into range while 2147483648.0
  // has to saturate. A plain cast of an out-of-range value or a NaN is undefined in C++, so these
  // answers must come from explicit checks.
  struct {
    double in;
    int32_t out;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {-0.5, 0},
               {2147483647.9, INT32_MAX},
               {2147483648.0, INT32_MAX},
               {1e30, INT32_MAX},
               {std::numeric_limits<double>::infinity(), INT32_MAX},
               {-2147483648.9, INT32_MIN},
               {-2147483649.0, INT32_MIN},
               {-std::numeric_limits<double>::infinity(), INT32_MIN},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (auto c : cases) EXPECT_EQ(VX_FloatToInt(c.in), c.out) << c.in;
  EXPECT_EQ(VX_FloatToInt(36.45f), 36);
}

TEST(DetMath, CameraMatricesUseTheSameTrigonometry) {
  // A quarter-turn lens: 1 / tan(pi / 4) within one unit of the last place.
  const VX_Matrix p = VX_Matrix::PerspectiveFovLH(1.5707964f, 1.0f, 3.0f, 5000.0f);
  EXPECT_NEAR(p.At(1, 1), 1.0f, 1.2e-7f);
  const VX_Matrix r = VX_Matrix::RotationZ(float(kPi / 6));
  // Exact equality on purpose: a matrix built with the standard library's sine or cosine could
  // differ in the last bit.
  EXPECT_EQ(r.At(0, 0), VX_DetCos(float(kPi / 6)));
  EXPECT_EQ(r.At(0, 1), VX_DetSin(float(kPi / 6)));
  // Half-way between two quarter turns about z is the eighth turn.
  const VX_Quaternion a{0, 0, 0, 1}, b{0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
  // A quaternion holds the sine and cosine of half its angle. b is a quarter turn (half angle pi /
  // 4), so the middle is a turn of pi / 4, whose z and w are the sine and cosine of pi / 8.
  const VX_Quaternion half = VX_Quaternion::Slerp(a, b, 0.5f);
  EXPECT_NEAR(half.z, VX_DetSin(float(kPi / 8)), 1e-6f);
  EXPECT_NEAR(half.w, VX_DetCos(float(kPi / 8)), 1e-6f);
}

}  // namespace
