/*
 * Gives the base stage's answers and empty hooks, and rewinds its animation. The shading, glow and
 * switch getters read the record directly, without a null check, so they need the one LoadModel
 * builds. Restarting the node scripts can change that record, and with it what these getters
 * answer next.
 */
#include "game/stage/bg_base.h"

#include "engine/asset/event_instance.h"
#include "engine/asset/model_tables.h"

BG_CBase::~BG_CBase() = default;

uint32_t BG_CBase::GetAmbientVolume() const { return ambientVolume; }
int BG_CBase::IsSpriteSwitchOn() const { return (record->flags & KS_StageParams::kSpriteSwitch) != 0; }

int BG_CBase::GetShadeVector(VX_Vector3* out) const {
  *out = record->shadeVector;
  return 1;
}

int BG_CBase::GetShadeOffset(VX_Vector2* out) const {
  *out = record->shadeOffset;
  return 1;
}

float BG_CBase::GetShadeLevel() const { return record->shadeLevel; }
uint32_t BG_CBase::GetTintColour() const { return record->tintColour; }
// The four glow switches are neighbouring bits: switch 3 is the first one's bit shifted left by 3.
int BG_CBase::IsGlowSwitchOn0() const { return (record->flags & KS_StageParams::kGlowSwitch0) != 0; }
int BG_CBase::IsGlowSwitchOn1() const { return (record->flags & KS_StageParams::kGlowSwitch0 << 1) != 0; }
int BG_CBase::IsGlowSwitchOn2() const { return (record->flags & KS_StageParams::kGlowSwitch0 << 2) != 0; }
int BG_CBase::IsGlowSwitchOn3() const { return (record->flags & KS_StageParams::kGlowSwitch0 << 3) != 0; }
float BG_CBase::GetGlowLevel() const { return record->glowLevel; }
float BG_CBase::GetGlowSpread() const { return record->glowSpread; }
uint32_t BG_CBase::GetGlowAlpha() const { return record->glowAlpha; }
uint32_t BG_CBase::GetCullSwitch() const { return record->cullSwitch; }

uint32_t BG_CBase::OnModelLoaded() { return 1; }
uint32_t BG_CBase::OnRoundStart() { return 1; }
uint32_t BG_CBase::OnAfterDraw() { return 1; }
uint32_t BG_CBase::UpdateActive() { return 1; }
const uint8_t* BG_CBase::GetVolumeGrid() const { return nullptr; }
uint32_t BG_CBase::StartAmbience() { return 1; }

uint32_t BG_CBase::UpdateIfActive() {
  // The hook's own answer is dropped, so an override can't change the result.
  if (active) UpdateActive();
  return 1;
}

uint32_t BG_CBase::CallRoundStartHook() {
  OnRoundStart();
  return 1;
}

uint32_t BG_CBase::ResetModelMotions() {
  frameCount = 0;
  // Before LoadModel the stage has no instance of its own to rewind.
  VX_CModelInstance* instance = record ? VX_ModelObjTable::Get().Get(modelInstanceHandle) : nullptr;
  if (!instance) return 1;
  // The walk ends at the first index that yields no node.
  for (uint32_t i = 0; VX_CNodeInst* node = instance->GetNodeInst(i); ++i) {
    node->first = node->second;
    // A node without a script, or with one of another kind, gives null here and only has its
    // motion rewound.
    if (auto* events = dynamic_cast<KS_CEventInstance*>(node->script.get())) StartNodeEvent(events);
  }
  for (uint32_t i = 0; VX_CMaterialInst* material = instance->GetMaterialInst(i); ++i) material->first = material->second;
  return 1;
}

void BG_CBase::StartNodeEvent(KS_CEventInstance* instance) {
  // The script works on a copy of the record's settings, which is written back after the start;
  // without that last step its changes would be lost. Nodes start in turn, so a later script sees
  // what an earlier one set.
  KS_EventTarget target;
  record->ToEventTarget(&target);
  instance->Start(&target);
  record->FromEventTarget(target);
}
