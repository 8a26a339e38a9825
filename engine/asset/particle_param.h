// The blocks game code fills to start and change particle effects. Positions are in
// world units here; the play operations convert battle units first.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

struct ParticleParam {
  static constexpr uint32_t kOwned = 0x1;
  static constexpr uint32_t kMirrorY = 0x2;
  static constexpr uint32_t kMirrorX = 0x4;
  static constexpr uint32_t kHidden = 0x8;
  static constexpr uint32_t kMirrorY2 = 0x100;
  static constexpr uint32_t kMirrorX2 = 0x200;
  static constexpr uint32_t kClassLow = 0x1000000;
  static constexpr uint32_t kClassModel = 0x2000000;

  uint32_t templateIndex;
  uint32_t flags;
  uint32_t mask;
  uint32_t startDelay;
  uint32_t* idOut;
  VX_Vector3 position;
  VX_Vector3 rotation;
  VX_Vector3 scale;
  uint32_t tint1, tint2, tint3;
  float alpha;
  uint32_t paletteList;
  uint32_t paletteEntry;
  uint32_t layerBack;
  uint32_t layerFront;
  uint32_t camera;

  static void Init(ParticleParam* p);
  static void CopyFrom(ParticleParam* dst, const ParticleParam* src) { *dst = *src; }
};

// Optional changes to a running effect: a null pointer leaves that value alone.
struct ParticleModify {
  VX_Vector3* position = nullptr;
  const VX_Vector3* offset = nullptr;
  const VX_Vector3* rotation = nullptr;
  const VX_Vector3* scale = nullptr;
  const uint32_t* flags = nullptr;
  const uint32_t* flagsSet = nullptr;
  const uint32_t* flagsClear = nullptr;
  const float* alpha = nullptr;
  const uint32_t* tint1 = nullptr;
  const uint32_t* tint2 = nullptr;
  const uint32_t* tint3 = nullptr;
  const uint32_t* batchValue = nullptr;
};
