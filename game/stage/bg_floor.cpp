// The base class's floor reactions: the zone of a position, the particle pair of a floor
// event in that zone, and the footstep sound of the zone's material.
#include <algorithm>

#include "game/stage/bg_base.h"
#include "game/stage/bg_services.h"
#include "game/stage/step_sounds.h"

namespace {

// Floor events, by slot.
enum : uint32_t {
  // The values are positions in a zone's particle list, two entries per event: kLanding is 5 and
  // reads entries 10 and 11. Reordering them would give events each other's particles.
  kJump = 0,
  kHighJump,
  kSuperDash,
  kDash,
  kDashBrake,
  kLanding,
  kDown,
  kBound,
  kWalkLight,
  kWalkHeavy,
  kPass,
  kStand,
  kWind,
  kHit,
};

constexpr uint32_t kSoundOwner = 2;  // the system
constexpr uint32_t kFootstepKind = 2;
constexpr int32_t kSilentSole = 4;
constexpr int32_t kHeavyWeight = 4;

// The fighter constants index tables of five columns.
int32_t Column(int32_t value) { return std::clamp(value, 0, 4); }

// Zone edges are stored in thousands of position units. An edge of 500 covers x up to 499999, and
// the 64-bit product keeps a large edge from overflowing.
bool Inside(const KS_FloorZone& zone, int32_t x) { return int64_t(zone.rightEdge) * 1000 > x; }

// The first zone whose right edge lies beyond x, or null.
const KS_FloorZone* FindZone(const KS_StageParams& record, int32_t x) {
  // The first match wins, so a zone effectively starts where the one before it ends. An x past the
  // last edge belongs to no zone, and the callers then play or spawn nothing.
  for (uint32_t i = 0; i < record.ValidZoneCount(); ++i)
    if (Inside(record.zones[i], x)) return &record.zones[i];
  return nullptr;
}

// Returns 1 when the material and column have no sound name, the same value the callers return for
// a silent sole or a missing zone. Otherwise the result is that of the sound service.
int PlayFootstep(KS_StepSound kind, uint32_t material, uint32_t column) {
  VX_String32 name;
  if (!KS_BaseStepSoundName(kind, material, column, &name)) return 1;
  return BG_GetEffects()->PlaySoundCue(kSoundOwner, kFootstepKind, name.text, nullptr, nullptr);
}

// Run and jump, brake and walk: silent soles stop first; garden and water pick their
// column by weight, hard floors by sole.
int PlaySoleSound(const KS_StageParams& record, KS_StepSound kind, int32_t x, int32_t sole, int32_t weight) {
  // Clamping comes before the silent test, so a sole of 7 becomes 4 and is silent as well, while a
  // negative one uses column 0.
  sole = Column(sole);
  if (sole == kSilentSole) return 1;
  const KS_FloorZone* zone = FindZone(record, x);
  if (!zone) return 1;
  const bool soft = zone->material == kFloorGarden || zone->material == kFloorWater;
  return PlayFootstep(kind, zone->material, uint32_t(soft ? Column(weight) : sole));
}

// Takes no sole, so a fighter with silent soles is still heard when bouncing or falling.
int PlayImpactSound(const KS_StageParams& record, KS_StepSound kind, int32_t x, int32_t weight) {
  const KS_FloorZone* zone = FindZone(record, x);
  return zone ? PlayFootstep(kind, zone->material, uint32_t(Column(weight))) : 1;
}

}  // namespace

int BG_CBase::IsWaterAt(int32_t x) const {
  for (uint32_t i = 0; i < record->ValidZoneCount(); ++i)
    if (Inside(record->zones[i], x) && record->zones[i].material == kFloorWater) return 1;
  return 0;
}

// The event must be a valid slot, since it is used as an index without a check. The two particles
// of the pair are independent: one can be absent while the other plays.
int BG_CBase::SpawnFloorEvent(uint32_t event, int32_t x, int32_t y, int32_t mirror) {
  const KS_FloorZone* zone = FindZone(*record, x);
  if (!zone) return 0;
  for (uint32_t k = 0; k < 2; ++k) {
    const uint16_t id = zone->particleIds[2 * event + k];
    if (id < KS_FloorZone::kNoParticle) BG_GetEffects()->PlayParticleByIndex(id, x, y, 0, mirror, nullptr);
  }
  return 0;
}

// The generated methods drop the four middle arguments. Walking is written out below because its
// slot depends on the weight.
#define BG_FLOOR_EVENT(Name, Event)                                                                 \
  int BG_CBase::Name(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t mirror) {            \
    return SpawnFloorEvent(Event, x, y, mirror);                                                   \
  }
BG_FLOOR_EVENT(SpawnJumpEffect, kJump)
BG_FLOOR_EVENT(SpawnHighJumpEffect, kHighJump)
BG_FLOOR_EVENT(SpawnSuperDashEffect, kSuperDash)
BG_FLOOR_EVENT(SpawnDashEffect, kDash)
BG_FLOOR_EVENT(SpawnDashBrakeEffect, kDashBrake)
BG_FLOOR_EVENT(SpawnLandingEffect, kLanding)
BG_FLOOR_EVENT(SpawnDownEffect, kDown)
BG_FLOOR_EVENT(SpawnBoundEffect, kBound)
BG_FLOOR_EVENT(SpawnPassEffect, kPass)
BG_FLOOR_EVENT(SpawnStandEffect, kStand)
BG_FLOOR_EVENT(SpawnWindEffect, kWind)
BG_FLOOR_EVENT(SpawnHitEffect, kHit)
#undef BG_FLOOR_EVENT

int BG_CBase::SpawnWalkEffect(int32_t x, int32_t y, int32_t, int32_t, int32_t weight, int32_t mirror) {
  // Weight 3 takes slot 8 and weight 4 takes slot 9. The default dust set up by the loader has an
  // effect for slot 9 but none for slot 8.
  return SpawnFloorEvent(weight < kHeavyWeight ? kWalkLight : kWalkHeavy, x, y, mirror);
}

// Through the virtual slots, so a stage that overrides run and jump or brake is heard here.
int BG_CBase::PlayJumpSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  // The result of the inner call is dropped, so callers get 1 whether or not a sound was found.
  PlayRunJumpSound(x, y, sole, weight);
  return 1;
}
int BG_CBase::PlaySuperDashSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  PlayRunJumpSound(x, y, sole, weight);
  return 1;
}
// A landing is two cues, run and jump first and then brake. Each looks up its zone and name
// itself, so one can be missing without stopping the other.
int BG_CBase::PlayLandingSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  PlayRunJumpSound(x, y, sole, weight);
  PlayBrakeSound(x, y, sole, weight);
  return 1;
}

int BG_CBase::PlayRunJumpSound(int32_t x, int32_t, int32_t sole, int32_t weight) {
  return PlaySoleSound(*record, KS_StepSound::RunJump, x, sole, weight);
}
int BG_CBase::PlayBrakeSound(int32_t x, int32_t, int32_t sole, int32_t weight) {
  return PlaySoleSound(*record, KS_StepSound::Brake, x, sole, weight);
}
int BG_CBase::PlayWalkSound(int32_t x, int32_t, int32_t sole, int32_t weight) {
  return PlaySoleSound(*record, KS_StepSound::Walk, x, sole, weight);
}
int BG_CBase::PlayBoundSound(int32_t x, int32_t, int32_t weight) {
  return PlayImpactSound(*record, KS_StepSound::Bound, x, weight);
}
int BG_CBase::PlayDownSound(int32_t x, int32_t, int32_t weight) {
  return PlayImpactSound(*record, KS_StepSound::Down, x, weight);
}

// Neither the position nor the stage record is consulted, so the floor material has no say here.
// Weights up to 2 use the first file, 3 and above the second.
int BG_CBase::PlayWallBoundSound(int32_t, int32_t, int32_t weight) {
  return BG_GetEffects()->PlaySoundCue(kSoundOwner, kFootstepKind, weight < 3 ? "bound_stone_m.wav" : "bound_stone_h.wav",
                                       nullptr, nullptr);
}

// These four do nothing and return 0; the Spawn methods of similar name are separate and do start
// particles.
int BG_CBase::OnPassEffect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int BG_CBase::OnStandEffect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int BG_CBase::OnWindEffect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int BG_CBase::OnHitEffect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
