/*
 * Builds the stage record's default zones and carries its fields to the event target and back,
 * where they sit under general names such as position or firstFloat. The two copies must mirror
 * each other field by field, or a script's setting would land in the wrong place.
 */
#include "game/stage/stage_params.h"

#include <algorithm>

#include "engine/asset/event_instance.h"

KS_StageParams::KS_StageParams() {
  for (KS_FloorZone& zone : zones) {
    // new[] leaves the ids unset, so the fill has to follow.
    zone.particleIds.reset(new uint16_t[KS_FloorZone::kIds]);
    std::fill_n(zone.particleIds.get(), KS_FloorZone::kIds, KS_FloorZone::kNoParticle);
  }
  zones[0].rightEdge = 2000;
}

void KS_StageParams::ToEventTarget(KS_EventTarget* t) const {
  t->flags = flags;
  t->position = shadeVector;
  t->vector = shadeOffset;
  t->firstFloat = shadeLevel;
  t->colour = tintColour;
  t->secondFloat = glowLevel;
  t->thirdFloat = glowSpread;
  t->firstInt = glowAlpha;
  t->secondInt = static_cast<uint32_t>(zoneCount);
  for (uint32_t i = 0; i < kZones; ++i) {
    // A negative edge survives the unsigned field: -500 travels as 65036 and FromEventTarget casts
    // it back.
    t->entries[i].first = static_cast<uint16_t>(zones[i].rightEdge);
    t->entries[i].second = zones[i].material;
    // This is the zone's own array, not a copy, so the target must not outlive the record.
    t->entries[i].cells = zones[i].particleIds.get();
    t->entries[i].cellCount = KS_FloorZone::kIds;
  }
  t->finalFlag = cullSwitch;
}

void KS_StageParams::FromEventTarget(const KS_EventTarget& t) {
  flags = t.flags;
  shadeVector = t.position;
  shadeOffset = t.vector;
  shadeLevel = t.firstFloat;
  tintColour = t.colour;
  glowLevel = t.secondFloat;
  glowSpread = t.thirdFloat;
  glowAlpha = t.firstInt;
  zoneCount = static_cast<int32_t>(t.secondInt);
  for (uint32_t i = 0; i < kZones; ++i) {
    zones[i].rightEdge = static_cast<int16_t>(t.entries[i].first);
    zones[i].material = t.entries[i].second;
  }
  cullSwitch = t.finalFlag;
}

// Clamping while still signed turns -1 into 0 rather than a huge count; 40 becomes 8.
uint32_t KS_StageParams::ValidZoneCount() const { return static_cast<uint32_t>(std::clamp<int32_t>(zoneCount, 0, kZones)); }
