#include "engine/core/det_math.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiOver2 = 1.57079632679489655800e+00;
constexpr double kPiOver4 = 7.85398163397448278999e-01;
constexpr double kTanPiOver8 = 4.14213562373095034936e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi / 2 in three parts: the first two have 33 significant bits, so n times them is exact
// for |n| < 2^20 and the reduction keeps its accuracy up to about 1.6 million radians.
constexpr double kPiOver2A = 1.57079632673412561417e+00;
constexpr double kPiOver2B = 6.07710050630396597660e-11;
constexpr double kPiOver2C = 2.02226624879595063154e-21;
constexpr double kTwo52 = 4503599627370496.0;

// Taylor terms of sin (from x^3) and cos (from x^2) on [-pi/4, pi/4], enough for doubles.
constexpr double kSinTerms[] = {-1.0 / 6.0,          1.0 / 120.0,          -1.0 / 5040.0,          1.0 / 362880.0,
                                -1.0 / 39916800.0,   1.0 / 6227020800.0,   -1.0 / 1307674368000.0, 1.0 / 355687428096000.0};
constexpr double kCosTerms[] = {-1.0 / 2.0,          1.0 / 24.0,             -1.0 / 720.0,
                                1.0 / 40320.0,       -1.0 / 3628800.0,       1.0 / 479001600.0,
                                -1.0 / 87178291200.0, 1.0 / 20922789888000.0, -1.0 / 6402373705728000.0};
constexpr int kAtanTerms = 13;

double Abs(double v) { return v < 0.0 ? -v : v; }

// Nearest integer, halves away from zero; beyond 2^52 every double is an integer.
double Nearest(double v) {
  if (!(Abs(v) < kTwo52)) return v;
  return double(int64_t(v < 0.0 ? v - 0.5 : v + 0.5));
}

// x minus the nearest multiple of pi / 2, and that multiple's quadrant (0 to 3). Huge
// arguments go round again until the rest is small: inaccurate there, but still the same
// everywhere and in range. NaN and infinities give NaN.
double Reduce(double x, int* quadrant) {
  int q = 0;
  for (int pass = 0; pass < 4 && !(Abs(x) <= kPiOver4); ++pass) {
    const double n = Nearest(x * kTwoOverPi);
    if (Abs(n) < kTwo52) q += int(int64_t(n) & 3);
    x = ((x - n * kPiOver2A) - n * kPiOver2B) - n * kPiOver2C;
  }
  *quadrant = q & 3;
  return x;
}

double SinKernel(double r) {
  const double z = r * r;
  if (z == 0.0) return r;  // keeps the sign of a zero
  double p = kSinTerms[7];
  for (int i = 6; i >= 0; --i) p = p * z + kSinTerms[i];
  return r + r * z * p;
}

double CosKernel(double r) {
  const double z = r * r;
  double p = kCosTerms[8];
  for (int i = 7; i >= 0; --i) p = p * z + kCosTerms[i];
  return 1.0 + z * p;
}

// atan(t) for 0 <= t <= 1: past tan(pi/8) through atan(t) = pi/4 + atan((t - 1) / (t + 1)),
// then halved once (atan(u) = 2 atan(u / (1 + sqrt(1 + u^2)))) so the series is short.
double AtanUnit(double t) {
  double offset = 0.0;
  if (t > kTanPiOver8) {
    t = (t - 1.0) / (t + 1.0);
    offset = kPiOver4;
  }
  const double h = t / (1.0 + std::sqrt(1.0 + t * t));
  const double z = h * h;
  double p = 0.0;
  for (int i = kAtanTerms - 1; i >= 0; --i) p = p * z + (i % 2 ? -1.0 : 1.0) / double(2 * i + 1);
  return offset + 2.0 * h * p;
}

// atan(num / den) for 0 <= num <= den.
double AtanRatio(double num, double den) {
  if (den == 0.0) return 0.0;
  if (den == std::numeric_limits<double>::infinity()) return num == den ? kPiOver4 : 0.0;
  return AtanUnit(num / den);
}

constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;
constexpr int kLogTerms = 11;  // odd powers of z up to z^21; |z| < 0.172: below 1e-17
constexpr int kExpTerms = 15;  // |r| < 0.35: r^16 / 16! is below 1e-20
constexpr int kMaxExponent = 1100;

// The series' coefficients, 1 / (2i + 1) and 1 / i!, rounded once by the compiler (IEEE
// division, the same on every compiler) so the series need no division at run time.
struct SeriesTerms {
  double log[kLogTerms];
  double exp[kExpTerms + 1];
  constexpr SeriesTerms() : log(), exp() {
    for (int i = 0; i < kLogTerms; ++i) log[i] = 1.0 / double(2 * i + 1);
    double factorial = 1.0;
    for (int i = 0; i <= kExpTerms; ++i) {
      if (i > 0) factorial *= double(i);
      exp[i] = 1.0 / factorial;
    }
  }
};
constexpr SeriesTerms kSeries;

// ln(v) for a finite v > 0: v = m x 2^k with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(z).
double Log(double v) {
  int k = 0;
  while (v >= 2.0 * kSqrtHalf) v *= 0.5, ++k;
  while (v < kSqrtHalf) v *= 2.0, --k;
  const double z = (v - 1.0) / (v + 1.0), z2 = z * z;
  double p = 0.0;
  for (int i = kLogTerms - 1; i >= 0; --i) p = p * z2 + kSeries.log[i];
  return double(k) * kLn2 + 2.0 * z * p;
}

// e^t: t = n ln 2 + r, a Taylor series for e^r, scaled by 2^n one halving or doubling at a
// time (exact); beyond the double range it saturates to 0 or infinity.
double Exp(double t) {
  if (t > kMaxExponent * kLn2) return std::numeric_limits<double>::infinity();
  if (t < -kMaxExponent * kLn2) return 0.0;
  const double n = Nearest(t / kLn2);
  const double r = t - n * kLn2;
  double p = kSeries.exp[kExpTerms];
  for (int i = kExpTerms - 1; i >= 0; --i) p = p * r + kSeries.exp[i];
  for (int i = 0; i < int(n); ++i) p *= 2.0;
  for (int i = 0; i > int(n); --i) p *= 0.5;
  return p;
}

}  // namespace

float VX_Pow(float x, float y) {
  const double a = x, b = y;
  if (b == 0.0) return 1.0f;
  if (a != a || b != b) return std::numeric_limits<float>::quiet_NaN();
  if (a == 0.0) return b > 0.0 ? 0.0f : std::numeric_limits<float>::infinity();
  double sign = 1.0;
  if (a < 0.0) {
    if (Nearest(b) != b) return std::numeric_limits<float>::quiet_NaN();
    if (Abs(b) < kTwo52 && (int64_t(b) & 1)) sign = -1.0;
  }
  const double m = Abs(a);
  if (m == std::numeric_limits<double>::infinity()) return float(sign * (b > 0.0 ? m : 0.0));
  return float(sign * Exp(b * Log(m)));
}

float VX_DetSin(float radians) {
  int q = 0;
  const double r = Reduce(radians, &q);
  const double v = q == 0 ? SinKernel(r) : q == 1 ? CosKernel(r) : q == 2 ? -SinKernel(r) : -CosKernel(r);
  return float(v);
}

float VX_DetCos(float radians) {
  int q = 0;
  const double r = Reduce(radians, &q);
  const double v = q == 0 ? CosKernel(r) : q == 1 ? -SinKernel(r) : q == 2 ? -CosKernel(r) : SinKernel(r);
  return float(v);
}

float VX_DetTan(float radians) {
  int q = 0;
  const double r = Reduce(radians, &q);
  const double s = SinKernel(r), c = CosKernel(r);
  return float(q % 2 ? -c / s : s / c);
}

float VX_DetAcos(float x) {
  const double v = x;
  if (!(v >= -1.0 && v <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
  return float(2.0 * VX_DetAtan2(std::sqrt(1.0 - v), std::sqrt(1.0 + v)));
}

double VX_DetAtan2(double y, double x) {
  if (x != x || y != y) return x + y;
  const double ax = Abs(x), ay = Abs(y);
  double a = ay > ax ? kPiOver2 - AtanRatio(ax, ay) : AtanRatio(ay, ax);
  if (std::signbit(x)) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

int32_t VX_FloatToInt(double v) {
  if (v != v) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}
