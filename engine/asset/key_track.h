// Keyframe tracks shared by models and motion files: keys of four floats and a frame,
// searched forward from the last key found so that playing forward costs one step a frame.
// Every key read is checked against the file; a track that leaves the file answers 0.
#pragma once
#include <cstdint>

#include "engine/core/byte_view.h"
#include "engine/core/vx_math.h"

struct VX_KeyCache {
  uint32_t lastKey = 0;
  uint32_t lastFrame = 0;
};

// The four values of a track at a frame: an exact key, or interpolation from the previous
// key (spherical for quaternions). keys: offset of the key table; keySize: bytes per key,
// the frame word after the four values. 1 when a key lies at or after the frame.
int VX_EvaluateKeyTrack(const VX_ByteView& file, uint64_t keys, uint32_t keySize, uint32_t first, uint32_t count,
                        uint32_t frame, bool quaternion, VX_KeyCache* cache, VX_Vector4* out);

// Scaling x rotation x translation from three channel values (row vectors).
VX_Matrix VX_ComposePose(const VX_Vector4& translation, const VX_Vector4& rotation, const VX_Vector4& scale);

// A 4x4 matrix of 16 floats at an offset.
VX_Matrix VX_ReadMatrix(const VX_ByteView& file, uint64_t offset);
