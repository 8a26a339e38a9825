/*
 * Evaluates keyframe tracks and turns channel values into matrices. A search looks for the first
 * key at or after the frame, starting from the key the caller's cache remembers, and blends it
 * with the key before it.
 */
#include "engine/asset/key_track.h"

namespace {

VX_Vector4 KeyValues(const VX_ByteView& f, uint64_t at) { return {f.F32(at), f.F32(at + 4), f.F32(at + 8), f.F32(at + 12)}; }

}  // namespace

int VX_EvaluateKeyTrack(const VX_ByteView& file, uint64_t keys, uint32_t keySize, uint32_t first, uint32_t count,
                        uint32_t frame, bool quaternion, VX_KeyCache* cache, VX_Vector4* out) {
  // Checking the whole track once, in 64 bits, covers every key the loop and the step back to the
  // previous key can read.
  if (count == 0 || !file.Has(keys, (uint64_t(first) + count) * keySize)) return 0;
  // The remembered key serves only while time moves forward and it still lies within this track;
  // otherwise the search restarts at key 0.
  uint32_t start = frame < cache->lastFrame || cache->lastKey >= count ? 0 : cache->lastKey;
  cache->lastFrame = frame;
  for (uint32_t k = start; k < count; ++k) {
    uint64_t at = keys + (uint64_t(first) + k) * keySize;
    uint32_t keyFrame = file.U32(at + 16);
    if (keyFrame < frame) continue;
    cache->lastKey = k;
    VX_Vector4 value = KeyValues(file, at);
    // A frame before the first key has nothing to blend from and takes that key's value.
    if (keyFrame == frame || k == 0) {
      *out = value;
      return 1;
    }
    uint64_t prevAt = at - keySize;
    uint32_t prevFrame = file.U32(prevAt + 16);
    VX_Vector4 prev = KeyValues(file, prevAt);
    // Keys at frames 10 and 20 with frame 15 give t = 5 / 10 = 0.5.
    float t = keyFrame > prevFrame ? float(frame - prevFrame) / float(keyFrame - prevFrame) : 0.0f;
    if (quaternion) {
      VX_Quaternion q = VX_Quaternion::Slerp({prev.x, prev.y, prev.z, prev.w}, {value.x, value.y, value.z, value.w}, t);
      *out = {q.x, q.y, q.z, q.w};
    } else {
      *out = {prev.x + (value.x - prev.x) * t, prev.y + (value.y - prev.y) * t, prev.z + (value.z - prev.z) * t,
              prev.w + (value.w - prev.w) * t};
    }
    return 1;
  }
  // Every key from the start lies before this frame, and so before any later one: the next
  // search forward starts at the last key instead of walking them all again.
  cache->lastKey = count - 1;
  return 0;
}

VX_Matrix VX_ComposePose(const VX_Vector4& translation, const VX_Vector4& rotation, const VX_Vector4& scale) {
  VX_Matrix m = VX_Matrix::Scaling(scale.x, scale.y, scale.z);
  m.MultiplyBy(VX_Matrix::RotationQuaternion({rotation.x, rotation.y, rotation.z, rotation.w}));
  m.MultiplyBy(VX_Matrix::Translation(translation.x, translation.y, translation.z));
  return m;
}

VX_Matrix VX_ReadMatrix(const VX_ByteView& file, uint64_t offset) {
  VX_Matrix m;
  for (int i = 0; i < 16; ++i) m.m[i] = file.F32(offset + 4 * i);
  return m;
}
