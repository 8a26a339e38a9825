// The stage record: the shading, tint, glow and sprite switches a stage answers when its
// class overrides nothing, and up to eight floor zones, each a right edge, a floor
// material and 14 floor events x 2 particle template ids. LoadModel builds it with the
// defaults below; the settings blocks of the model's event scripts may then rewrite it
// (through the event target the record is copied to and from).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/vx_math.h"

struct KS_EventTarget;

// Floor materials: the row of the footstep sound tables.
enum KS_FloorMaterial : uint16_t {
  kFloorStone = 0,
  kFloorMarble = 1,
  kFloorSteel = 2,
  kFloorWood = 3,
  kFloorGarden = 4,
  kFloorWater = 5,
};

struct KS_FloorZone {
  static constexpr uint32_t kEvents = 14;
  static constexpr uint32_t kIds = 2 * kEvents;
  static constexpr uint16_t kNoParticle = 0xFFFF;

  int16_t rightEdge = 0;  // pixels: x is inside while x < rightEdge x 1000
  uint16_t material = kFloorStone;
  std::unique_ptr<uint16_t[]> particleIds;  // kIds entries, kNoParticle for none
};

struct KS_StageParams {
  static constexpr uint32_t kZones = 8;
  // Bits of `flags`.
  static constexpr uint32_t kGlowSwitch0 = 0x10;  // switches 1 to 3 follow
  static constexpr uint32_t kSpriteSwitch = 0x100;

  // The defaults; every zone table allocated and empty, zone 0 right edge 2000, stone.
  KS_StageParams();

  // The event scripts' view of the record, and back. Reading back keeps what the scripts
  // may not break: at most eight zones are ever walked (see ValidZoneCount).
  void ToEventTarget(KS_EventTarget* target) const;
  void FromEventTarget(const KS_EventTarget& target);
  // zoneCount limited to 0..8.
  uint32_t ValidZoneCount() const;

  uint32_t flags = 0x30;
  VX_Vector3 shadeVector{0.5f, 3.0f, 1.0f};
  VX_Vector2 shadeOffset{0.0f, 0.0f};
  float shadeLevel = 0.7f;
  uint32_t tintColour = 0xFFFFFFFF;
  float glowLevel = 0.5f;
  float glowSpread = 1.0f;
  uint32_t glowAlpha = 127;
  int32_t zoneCount = 1;
  KS_FloorZone zones[kZones];
  uint32_t cullSwitch = 0;
};
