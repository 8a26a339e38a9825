// The frame's pool of node matrices: each drawn skeleton reserves its node count every
// frame after the render controller emptied the pool. One allocation made at start-up.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/vx_math.h"

class VX_CNodeInst;

class VX_MatrixPool {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFF;

  static VX_MatrixPool& Get();
  void Init(uint32_t capacity);
  // Stores n as the node instance's count and, when used + n stays below the capacity,
  // its first matrix; otherwise kNone as the first. Answers 1.
  int Reserve(VX_CNodeInst* node, uint32_t n);
  // Matrix i of the node instance's reservation; null outside it.
  VX_Matrix* GetMatrix(const VX_CNodeInst* node, uint32_t i);
  void Clear() { used_ = 0; }
  uint32_t Used() const { return used_; }
  uint32_t Capacity() const { return capacity_; }

 private:
  std::unique_ptr<VX_Matrix[]> matrices_;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
};
