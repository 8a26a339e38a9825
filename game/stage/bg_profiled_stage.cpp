// Stage classes answering from their profile: constants in place of the record, floor
// dust by name and footsteps by a material chosen from the position.
#include <cstdio>

#include "game/framework/sound_routing.h"
#include "game/stage/bg_services.h"
#include "game/stage/bg_stages.h"
#include "game/stage/step_sounds.h"

namespace {

using P = BG_StageProfile;

// Slots 23 to 31 are the nine floor effects, so slot minus 23 indexes the name table in
// DefaultDust.
constexpr uint32_t kFirstFloorSlot = 23;
constexpr uint32_t kProfiledWalkSlot = 31;
// Lowest weight that raises walk dust: weight 3 gets none, weight 4 does.
constexpr int32_t kProfiledHeavyWeight = 4;
// Compared with the sole, not the weight; that it equals the heavy weight above is no link between
// the two.
constexpr int32_t kProfiledSilentSole = 4;
constexpr uint32_t kProfiledAmbientBankEntry = 9;
constexpr uint32_t kProfiledAmbienceChannelEntry = 22;

// Finds the cue name for a step and plays it. When no name can be chosen it returns 1 without
// playing, otherwise it returns what the sound cue call returns.
int PlayChosen(KS_StepSound kind, uint32_t material, const char* brakeSet, int32_t sole, int32_t weight) {
  VX_String32 name;
  if (!KS_ChosenStepSoundName(kind, material, brakeSet, sole, weight, &name)) return 1;
  return BG_GetEffects()->PlaySoundCue(2, 2, name.text, nullptr, nullptr);
}

}  // namespace

// Returns 1 whether or not the loop starts, so the caller cannot learn of a missing routing entry
// from the result.
uint32_t BG_PlayAmbientLoop() {
  uint32_t bank = 0, list = 0, player = 0;
  GAME_CSoundRouting* routing = GetSoundRouting();
  if (!GetSoundRoutingEntry(routing, &bank, kProfiledAmbientBankEntry) || !GetSoundRoutingEntry(routing, &list, kProfiledAmbienceChannelEntry))
    return 1;
  // Plays sound 0 of the routed bank. The player written back is dropped here, so later volume
  // changes cannot get it from this function.
  BG_GetEffects()->PlaySoundByIndex(bank, 0, &list, &player);
  return 1;
}

// Maps slot 23 to index 0 and slot 31 to index 8. Slots 29 and 30 share one name, as do 23 and 31;
// a slot outside the range gives null.
const char* BG_CProfiledStage::DefaultDust(uint32_t slot) {
  static const char* const kNames[] = {"ef_smokej", "ef_smokehj",  "ef_smokeds",  "ef_smoked", "ef_dashbrake",
                                       "ef_smokes", "ef_smokedwn", "ef_smokedwn", "ef_smokej"};
  return slot >= kFirstFloorSlot && slot <= kProfiledWalkSlot ? kNames[slot - kFirstFloorSlot] : nullptr;
}

// The answers bit decides, not the value: a spriteSwitch of 0 with its bit set is a real answer
// and keeps BG_CBase from being asked.
int BG_CProfiledStage::IsSpriteSwitchOn() const {
  return profile_.answers & P::kSpriteSwitch ? int(profile_.spriteSwitch) : BG_CBase::IsSpriteSwitchOn();
}

int BG_CProfiledStage::GetShadeVector(VX_Vector3* out) const {
  if (!(profile_.answers & P::kShadeVector)) return BG_CBase::GetShadeVector(out);
  *out = profile_.shadeVector;
  return 1;
}

int BG_CProfiledStage::GetShadeOffset(VX_Vector2* out) const {
  if (!(profile_.answers & P::kShadeOffset)) return BG_CBase::GetShadeOffset(out);
  *out = profile_.shadeOffset;
  return 1;
}

float BG_CProfiledStage::GetShadeLevel() const {
  return profile_.answers & P::kShadeLevel ? profile_.shadeLevel : BG_CBase::GetShadeLevel();
}
uint32_t BG_CProfiledStage::GetTintColour() const {
  return profile_.answers & P::kTint ? profile_.tint : BG_CBase::GetTintColour();
}
// One bit covers all four glow switches, so a profile that sets it answers for each of them, zeros
// included.
int BG_CProfiledStage::IsGlowSwitchOn0() const {
  return profile_.answers & P::kGlowSwitches ? profile_.glowSwitches[0] : BG_CBase::IsGlowSwitchOn0();
}
int BG_CProfiledStage::IsGlowSwitchOn1() const {
  return profile_.answers & P::kGlowSwitches ? profile_.glowSwitches[1] : BG_CBase::IsGlowSwitchOn1();
}
int BG_CProfiledStage::IsGlowSwitchOn2() const {
  return profile_.answers & P::kGlowSwitches ? profile_.glowSwitches[2] : BG_CBase::IsGlowSwitchOn2();
}
int BG_CProfiledStage::IsGlowSwitchOn3() const {
  return profile_.answers & P::kGlowSwitches ? profile_.glowSwitches[3] : BG_CBase::IsGlowSwitchOn3();
}
// Level, spread and alpha share the kGlowValues bit; a profile has to give all three together.
float BG_CProfiledStage::GetGlowLevel() const {
  return profile_.answers & P::kGlowValues ? profile_.glowLevel : BG_CBase::GetGlowLevel();
}
float BG_CProfiledStage::GetGlowSpread() const {
  return profile_.answers & P::kGlowValues ? profile_.glowSpread : BG_CBase::GetGlowSpread();
}
uint32_t BG_CProfiledStage::GetGlowAlpha() const {
  return profile_.answers & P::kGlowValues ? profile_.glowAlpha : BG_CBase::GetGlowAlpha();
}
// No answers bit guards the grid: the profile's pointer is returned as it is, without asking
// BG_CBase.
const uint8_t* BG_CProfiledStage::GetVolumeGrid() const { return profile_.volumeGrid; }
uint32_t BG_CProfiledStage::StartAmbience() { return profile_.ambience ? BG_PlayAmbientLoop() : 1; }

// Returns true when the profile has settled the matter, even if nothing was spawned, and false
// when the caller must use the BG_CBase effect. The result is 0 in both cases.
bool BG_CProfiledStage::SpawnDust(uint32_t slot, int32_t x, int32_t y, int32_t weight, int32_t mirror, int* result) {
  *result = 0;
  // Tested before the suffix, so noDust wins over any names the profile gives.
  if (profile_.noDust) return true;
  if (!profile_.dustSuffix) return false;
  // Light walkers count as handled; returning false here would let BG_CBase spawn its own walk
  // dust.
  if (slot == kProfiledWalkSlot && weight < kProfiledHeavyWeight) return true;
  char name[32];
  // The longest default name, ef_dashbrake, with a two-character suffix needs 15 bytes with its
  // terminator; a longer suffix is cut at 31 characters. The slot must be 23 to 31, since
  // DefaultDust gives null for others.
  std::snprintf(name, sizeof name, "%s%s", DefaultDust(slot), profile_.dustSuffix);
  BG_GetEffects()->PlayParticleByName(name, x, y, 0, mirror, nullptr);
  if (profile_.extraDust) BG_GetEffects()->PlayParticleByName(profile_.extraDust, x, y, 0, mirror, nullptr);
  return true;
}

// Defines one override per slot. The slot number must fit the method, because it picks the name in
// DefaultDust; z and word reach only the BG_CBase fallback.
#define BG_PROFILED_DUST(Slot, Name)                                                                             \
  int BG_CProfiledStage::Name(int32_t x, int32_t y, int32_t z, int32_t word, int32_t weight, int32_t mirror) { \
    int result = 0;                                                                                            \
    return SpawnDust(Slot, x, y, weight, mirror, &result) ? result : BG_CBase::Name(x, y, z, word, weight, mirror); \
  }
BG_PROFILED_DUST(23, SpawnJumpEffect)
BG_PROFILED_DUST(24, SpawnHighJumpEffect)
BG_PROFILED_DUST(25, SpawnSuperDashEffect)
BG_PROFILED_DUST(26, SpawnDashEffect)
BG_PROFILED_DUST(27, SpawnDashBrakeEffect)
BG_PROFILED_DUST(28, SpawnLandingEffect)
BG_PROFILED_DUST(29, SpawnDownEffect)
BG_PROFILED_DUST(30, SpawnBoundEffect)
BG_PROFILED_DUST(31, SpawnWalkEffect)
#undef BG_PROFILED_DUST

int BG_CProfiledStage::PlayRunJumpSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  if (!profile_.steps) return BG_CBase::PlayRunJumpSound(x, y, sole, weight);
  // The silent sole reports 1 before the material rule is run, so no cue is looked up.
  return sole == kProfiledSilentSole ? 1 : PlayChosen(KS_StepSound::RunJump, profile_.steps(x), profile_.brakeSet, sole, weight);
}

int BG_CProfiledStage::PlayWalkSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  if (!profile_.steps) return BG_CBase::PlayWalkSound(x, y, sole, weight);
  return sole == kProfiledSilentSole ? 1 : PlayChosen(KS_StepSound::Walk, profile_.steps(x), profile_.brakeSet, sole, weight);
}

int BG_CProfiledStage::PlayBrakeSound(int32_t x, int32_t y, int32_t sole, int32_t weight) {
  if (!profile_.steps) return BG_CBase::PlayBrakeSound(x, y, sole, weight);
  if (sole == kProfiledSilentSole) return 1;
  // A profile may brake on another material than it walks on; without a brakes rule the steps rule
  // serves both.
  const KS_MaterialRule rule = profile_.brakes ? profile_.brakes : profile_.steps;
  return PlayChosen(KS_StepSound::Brake, rule(x), profile_.brakeSet, sole, weight);
}

int BG_CProfiledStage::PlayBoundSound(int32_t x, int32_t y, int32_t weight) {
  if (!profile_.steps) return BG_CBase::PlayBoundSound(x, y, weight);
  // Falls use the impacts rule if there is one, else the steps rule. There is no sole here, so 0
  // is passed and the silent sole test does not apply.
  const KS_MaterialRule rule = profile_.impacts ? profile_.impacts : profile_.steps;
  return PlayChosen(KS_StepSound::Bound, rule(x), profile_.brakeSet, 0, weight);
}

int BG_CProfiledStage::PlayDownSound(int32_t x, int32_t y, int32_t weight) {
  if (!profile_.steps) return BG_CBase::PlayDownSound(x, y, weight);
  const KS_MaterialRule rule = profile_.impacts ? profile_.impacts : profile_.steps;
  return PlayChosen(KS_StepSound::Down, rule(x), profile_.brakeSet, 0, weight);
}
