/*
 * Fits a smooth curve through points held in one shared allocation. Build turns the distances
 * between points into the parameter block and has SolveAxis derive the second-derivative terms of
 * each axis; evaluation then reads those blocks, so points changed later need another Build.
 */
#include "engine/core/curve.h"

#include <cmath>

int VX_Curve::Create(uint32_t n) {
  // Freed before the check, so a refused size leaves an empty curve.
  Free();
  if (n == 0 || n > kMaxPoints) return 0;
  storage_.reset(new float[uint64_t(n) * kBlocks]());
  capacity_ = n;
  return 1;
}

void VX_Curve::Free() {
  storage_.reset();
  capacity_ = 0;
  count_ = 0;
}

int VX_Curve::Build(uint32_t count) {
  if (count < 2 || count > capacity_) return 0;
  count_ = count;
  const float* x = Block(0);
  const float* y = Block(1);
  const float* z = Block(2);
  float* t = Block(3);
  t[0] = 0;
  for (uint32_t i = 1; i < count; ++i) {
    float dx = x[i] - x[i - 1], dy = y[i] - y[i - 1], dz = z[i] - z[i - 1];
    t[i] = t[i - 1] + std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  float total = t[count - 1];
  // When all points coincide, even spacing stands in for distance: five points get 0, 0.25, 0.5,
  // 0.75 and 1.
  for (uint32_t i = 1; i < count; ++i) t[i] = total > 0 ? t[i] / total : float(i) / float(count - 1);
  for (int axis = 0; axis < 3; ++axis) SolveAxis(axis);
  return 1;
}

// Terms are one sixth of the second derivative, zero at both ends (natural spline).
void VX_Curve::SolveAxis(int axis) {
  const float* t = Block(3);
  const float* v = Block(axis);
  float* s = Block(4 + axis);
  const uint32_t n = count_;
  s[0] = s[n - 1] = 0;
  if (n < 3) return;
  float* diag = Block(7);
  float* rhs = Block(8);
  for (uint32_t i = 1; i + 1 < n; ++i) {
    float h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
    diag[i] = 2 * (h0 + h1);
    rhs[i] = (v[i + 1] - v[i]) / h1 - (v[i] - v[i - 1]) / h0;
  }
  // Forward elimination removes the entry below the diagonal, leaving each row dependent on the
  // next term alone.
  for (uint32_t i = 2; i + 1 < n; ++i) {
    float h = t[i] - t[i - 1];
    float f = h / diag[i - 1];
    diag[i] -= f * h;
    rhs[i] -= f * rhs[i - 1];
  }
  // Back substitution starts from the zero end term s[n - 1].
  for (uint32_t i = n - 2; i >= 1; --i) {
    float h1 = t[i + 1] - t[i];
    s[i] = (rhs[i] - h1 * s[i + 1]) / diag[i];
  }
}

float VX_Curve::EvaluateAxis(int axis, float t) const {
  const float* ts = Block(3);
  const float* v = Block(axis);
  const float* s = Block(4 + axis);
  // Needs a built curve, as count_ - 1 would wrap at 0. Values of t outside the range end in the
  // first or last segment.
  uint32_t lo = 0, hi = count_ - 1;
  while (hi - lo > 1) {
    uint32_t mid = (lo + hi) / 2;
    if (ts[mid] < t)
      lo = mid;
    else
      hi = mid;
  }
  uint32_t i = lo;
  float h = ts[i + 1] - ts[i];
  float d = t - ts[i];
  float b = (v[i + 1] - v[i]) / h - (2 * s[i] + s[i + 1]) * h;
  return v[i] + d * (b + d * (3 * s[i] + d * (s[i + 1] - s[i]) / h));
}

void VX_Curve::Evaluate(float t, float* x, float* y, float* z) const {
  *x = EvaluateAxis(0, t);
  *y = EvaluateAxis(1, t);
  *z = EvaluateAxis(2, t);
}
