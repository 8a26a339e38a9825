// Bone and material motions. A bone motion gives each node of a skeleton an offset node
// that says where the node's matrices come from each frame: baked matrices, or a node
// pose of a model or a bone of a motion file found in their tables by index. Offset
// nodes cache their last frame; a source that cannot answer falls back to earlier frames.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/ptr_table.h"
#include "engine/core/vx_math.h"

class VX_CMotion {
 public:
  virtual ~VX_CMotion() = default;
};

struct VX_MotionKey {
  uint32_t word;
  VX_Matrix matrix;
};

struct VX_MotionBinding {
  uint32_t frame;
  uint32_t source;    // index in the model table (kind 1) or the motion-file table (kind 2)
  uint32_t skeleton;  // kind 1 only
  uint32_t node;      // node (kind 1) or bone (kind 2)
};

class VX_CMotionOffsetNode {
 public:
  static constexpr uint32_t kBaked = 0, kModelSource = 1, kMotionFileSource = 2;

  virtual ~VX_CMotionOffsetNode() = default;
  int Setup(uint32_t frameCount, uint32_t kind, uint32_t single);
  // Channel 0: the bound source's animation pose; channel 1 its static matrix; and their
  // product offset x animation. 0 for baked nodes and for nodes without frames.
  int EvaluateAnimation(uint32_t frame, VX_Matrix* out) { return EvaluateChannel(0, frame, out); }
  int EvaluateOffset(uint32_t frame, VX_Matrix* out) { return EvaluateChannel(1, frame, out); }
  int EvaluateCombined(uint32_t frame, VX_Matrix* out);
  bool IsBound() const { return kind == kModelSource || kind == kMotionFileSource; }
  // The baked key of a frame (frame mod key count), identity without keys.
  VX_Matrix BakedKey(uint32_t frame) const;
  VX_MotionKey* GetKey(uint32_t i) { return i < keyCount_ ? &keys_[i] : nullptr; }
  uint32_t GetKeyCount() const { return keyCount_; }
  VX_MotionBinding* GetBinding(uint32_t i) { return i < bindingCount_ ? &bindings_[i] : nullptr; }

  VX_Matrix base = VX_Matrix::Identity();
  uint32_t kind = kBaked;
  uint32_t single = 0;
  uint32_t frameCount = 0;

 private:
  int EvaluateChannel(uint32_t channel, uint32_t frame, VX_Matrix* out);
  int AskSource(uint32_t channel, uint32_t f, VX_Matrix* out);

  std::unique_ptr<VX_MotionKey[]> keys_;
  uint32_t keyCount_ = 0;
  std::unique_ptr<VX_MotionBinding[]> bindings_;
  uint32_t bindingCount_ = 0;
  int32_t cachedFrame_[3] = {-1, -1, -1};
  VX_Matrix cached_[3];
};

class VX_CBoneMotion : public VX_CMotion {
 public:
  int AllocNodes(uint32_t n);
  VX_CMotionOffsetNode* GetNode(uint32_t i) { return i < count_ ? &nodes_[i] : nullptr; }
  uint32_t GetNodeCount() const { return count_; }

 private:
  std::unique_ptr<VX_CMotionOffsetNode[]> nodes_;
  uint32_t count_ = 0;
};

class VX_CMaterialMotion : public VX_CMotion {
 public:
  struct Entry {
    uint32_t a, b;
  };
  int Alloc(uint32_t n);
  Entry* Get(uint32_t i) { return i < count_ ? &entries_[i] : nullptr; }
  uint32_t Count() const { return count_; }

 private:
  std::unique_ptr<Entry[]> entries_;
  uint32_t count_ = 0;
};

class VX_CMotionFactory : public VX_Factory<VX_CMotion> {};

class VX_CBoneMotionFactory : public VX_CMotionFactory {
 public:
  VX_CMotion* Create() override { return new VX_CBoneMotion; }
};

class VX_CMaterialMotionFactory : public VX_CMotionFactory {
 public:
  VX_CMotion* Create() override { return new VX_CMaterialMotion; }
};
