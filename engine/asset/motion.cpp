/*
 * Works out a node's matrices for a frame. Setup picks baked keys or bindings; for a bound node,
 * evaluation finds the binding, looks its source up in the model or motion-file table and caches
 * the last result per channel. Setup has to run before keys or bindings are filled in, as it
 * replaces both arrays.
 */
#include "engine/asset/motion.h"

#include "engine/asset/model_tables.h"

int VX_CMotionOffsetNode::Setup(uint32_t frames, uint32_t nodeKind, uint32_t singleFlag) {
  keys_.reset();
  bindings_.reset();
  keyCount_ = bindingCount_ = 0;
  frameCount = frames;
  kind = nodeKind;
  single = singleFlag;
  uint32_t n = single ? 1 : frames;
  if (n && kind == kBaked) {
    keys_.reset(new VX_MotionKey[n]());
    keyCount_ = n;
  } else if (n) {
    bindings_.reset(new VX_MotionBinding[n]());
    bindingCount_ = n;
  }
  // Results cached from the former bindings must not be returned for the new ones; -1 matches no
  // frame.
  cachedFrame_[0] = cachedFrame_[1] = cachedFrame_[2] = -1;
  return 1;
}

VX_Matrix VX_CMotionOffsetNode::BakedKey(uint32_t frame) const {
  // Testing the count first avoids a modulo by zero; with a single key every frame gives key 0.
  return keyCount_ ? keys_[frame % keyCount_].matrix : VX_Matrix::Identity();
}

int VX_CMotionOffsetNode::AskSource(uint32_t channel, uint32_t f, VX_Matrix* out) {
  VX_MotionBinding* b = single ? GetBinding(0) : GetBinding(f);
  if (!b) return 0;
  if (single) b->frame = f;
  if (kind == kModelSource) {
    VX_CModel* model = VX_ModelTable::Get().Get(b->source);
    return model ? model->GetNodePose(channel, b->skeleton, b->node, f, out) : 0;
  }
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(b->source);
  return file ? file->Evaluate(channel, b->node, f, out) : 0;
}

int VX_CMotionOffsetNode::EvaluateChannel(uint32_t channel, uint32_t frame, VX_Matrix* out) {
  if (!IsBound() || frameCount == 0) return 0;
  uint32_t f = frame % frameCount;
  if (cachedFrame_[channel] == int32_t(f)) {
    *out = cached_[channel];
    return 1;
  }
  // A source without this frame gives an earlier one, down to frame 0 and then identity;
  // after a whole cycle of failures every frame has been tried.
  VX_Matrix m = VX_Matrix::Identity();
  uint32_t tries = 0;
  // With 10 frames, frame 12 tries 2, 1, 0 and then 9 down to 3, while frame 2 stops after 0.
  for (uint32_t g = frame; tries < frameCount; --g, ++tries) {
    if (AskSource(channel, g % frameCount, &m)) break;
    m = VX_Matrix::Identity();
    if (g == 0) break;
  }
  cachedFrame_[channel] = int32_t(f);
  cached_[channel] = m;
  *out = m;
  return 1;
}

int VX_CMotionOffsetNode::EvaluateCombined(uint32_t frame, VX_Matrix* out) {
  if (!IsBound() || frameCount == 0) return 0;
  uint32_t f = frame % frameCount;
  if (cachedFrame_[2] != int32_t(f)) {
    VX_Matrix offset, animation;
    // Both calls succeed here, since the test above is the same one they make.
    EvaluateOffset(frame, &offset);
    EvaluateAnimation(frame, &animation);
    cached_[2] = VX_Matrix::Multiply(offset, animation);
    cachedFrame_[2] = int32_t(f);
  }
  *out = cached_[2];
  return 1;
}

int VX_CBoneMotion::AllocNodes(uint32_t n) {
  // New nodes are baked and have no keys, so they give identity until Setup.
  nodes_.reset(n ? new VX_CMotionOffsetNode[n] : nullptr);
  count_ = n;
  return 1;
}

int VX_CMaterialMotion::Alloc(uint32_t n) {
  entries_.reset(n ? new Entry[n] : nullptr);
  count_ = n;
  return 1;
}
