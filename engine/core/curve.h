// A natural cubic spline through up to 256 points in 3-D, parameterised by the
// normalised distance along the points (t from 0 to 1). The caller writes the points
// into the x, y and z blocks, then builds; values of t outside [0, 1] extrapolate.
#pragma once
#include <cstdint>
#include <memory>

class VX_Curve {
 public:
  static constexpr uint32_t kMaxPoints = 256;

  // Storage for n points (at most 256); any previous storage is freed; count 0.
  int Create(uint32_t n);
  void Free();
  float* GetX() { return Block(0); }
  float* GetY() { return Block(1); }
  float* GetZ() { return Block(2); }
  // Sets the count (2 up to the capacity) and solves the spline; answers 0 otherwise.
  int Build(uint32_t count);
  float EvaluateAxis(int axis, float t) const;
  void Evaluate(float t, float* x, float* y, float* z) const;
  uint32_t Count() const { return count_; }

 private:
  // Blocks: x, y, z, t, the second-derivative terms of x, y and z, then the solver's
  // diagonal and right-hand side, so that building allocates nothing.
  static constexpr int kBlocks = 9;
  float* Block(int b) { return storage_.get() + uint64_t(b) * capacity_; }
  const float* Block(int b) const { return storage_.get() + uint64_t(b) * capacity_; }
  void SolveAxis(int axis);

  std::unique_ptr<float[]> storage_;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};
