// The spawning, effect and link commands: child objects created at a reference point, particle
// effects (plain, followed by the object, or played from the object's parameter block that
// the block commands fill first), a 3-D model, a decal texture and a textured line, a random
// launch in three dimensions, and the links that tie an object to another one. A creating
// command leaves lastCreated on the new object, or null when none could be created.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scene/Battle/Object/obj_BattleRandom.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/pooled_model.h"
#include "engine/core/det_math.h"
#include "engine/core/random.h"
#include "game/framework/shared_services.h"

using namespace ks_cmd_math;

namespace {

constexpr int kParamModelsOff = 157;
constexpr int32_t kCommonKind = 19;
constexpr int32_t kSharedPlayer = 2;
constexpr uint32_t kVisualLayerBack = 13, kVisualLayerFront = 27;
constexpr uint32_t kVisualMode = 2;
constexpr uint32_t kVisualFlags = 0x1;
constexpr uint8_t kFlipFromFacing = 2;
constexpr uint32_t kFeatureDecal = 0x4;
constexpr uint32_t kFeatureLine = 0x8;
constexpr uint32_t kBehaviourScreenModel = 0x1000;
constexpr float kPi = 3.14159265f;

// Thousandths of a degree in radians.
float Radians1000(int64_t thousandths) { return float(thousandths) / 1000.0f * kPi / 180.0f; }

// The list handle of a named texture in a sprite set; 0 when the name is not registered.
uint32_t TextureListOf(int32_t player, const VX_String32& name) {
  uint32_t number = 0;
  return BATTLE_CObjectManager::GetInstance()->SpriteSetOf(player).GetTextureHandle(name.c_str(), &number);
}

// The particle direction of the object: 1 when the root of its facing chain faces right.
int32_t MirrorOf(const OBJ_CBase* o) { return o->GetRootFacing() == 0 ? 1 : 0; }

// The object's reference point of a kind; its world position when it has no such point.
void PointOf(const OBJ_CBase* o, uint32_t point, int32_t* x, int32_t* y) {
  *x = o->GetWorldPosX();
  *y = o->GetWorldPosY();
  o->GetReferencePoint(static_cast<int32_t>(point), x, y);
}

// Creates a child of `self` that starts at self's reference point `point` and runs its
// first step at once; lastCreated names it, or is null when nothing was created.
void CreateChild(OBJ_CBase* self, int32_t kind, int32_t player, int32_t team, const VX_String32& name,
                 uint32_t point) {
  ObjectCreateParam param;
  param.kind = kind;
  param.player = player;
  param.team = team;
  param.isFighter = 0;
  param.parent = self;
  param.x = self->GetWorldPosX();
  param.y = self->GetWorldPosY();
  param.actionName = name;
  param.runAtOnce = 1;
  param.referencePoint = static_cast<int32_t>(point);
  AssignObjectRef(self->lastCreated, BATTLE_CObjectManager::GetInstance()->CreateObject(param));
}

}  // namespace

void OBJ_CBase::Command4000(VX_String32 name, uint32_t point) { CreateChild(this, kind, player, -1, name, point); }

void OBJ_CBase::Command4001(VX_String32 name, uint32_t point) {
  int32_t x = 0, y = 0;
  PointOf(this, point, &x, &y);
  PlayParticleByName(name.c_str(), x, y, 0, MirrorOf(this), 0, nullptr);
}

void OBJ_CBase::Command4002(VX_String32 name) {
  if (name.c_str()[0] == 0) {
    featureFlags &= ~kFeatureOwnsParticle;
    return;
  }
  featureFlags |= kFeatureOwnsParticle;
  ParticleParam param;
  ParticleParam::Init(&param);
  param.position = {float(GetWorldPosX()), float(GetWorldPosY()), float(GetWorldPosZ())};
  param.layerBack = kVisualLayerBack;
  param.layerFront = kVisualLayerFront;
  param.mask = kVisualMode;
  param.flags = kVisualFlags | (MirrorOf(this) ? ParticleParam::kMirrorX : 0);
  param.idOut = &attachedParticle;
  PlayParticleByNameScaled(&param, name.c_str());
}

void OBJ_CBase::Command4003(VX_String32 modelName, VX_String32 motionName) {
  if (GetGlobalParam(kParamModelsOff) != 0) return;
  VX_PooledModel set;
  if (!VX_SetUpPooledModel(modelName.c_str(), motionName.c_str(), &set)) return;
  // A second model replaces the first, whose slot would otherwise never return to the pool.
  ReleaseModelInstance();
  attachedModelSlot = set.slot;
  attachedModel = set.model;
  attachedModelInstance = set.instance;
  featureFlags |= kFeatureOwnsModel;
}

void OBJ_CBase::Command4004(VX_String32 name, uint32_t point) {
  CreateChild(this, kCommonKind, kSharedPlayer, team, name, point);
}

// Links: a selector that gives no object clears the link.
void OBJ_CBase::Command4006(uint32_t selector) { SetLink(kRotationParent, GetControlObject(selector)); }

void OBJ_CBase::Command4007(uint32_t selector) {
  OBJ_CBase* target = GetControlObject(selector);
  if (target && WouldCloseChain(kPositionParent, target)) {
    SetLink(kPositionParent, target);  // reports and refuses
    return;
  }
  // The object stays where it is on screen.
  const int32_t x = GetWorldPosX(), y = GetWorldPosY();
  if (target) {
    Command1001(Word(int64_t(x) - target->GetWorldPosX()));
    Command1006(Word(int64_t(y) - target->GetWorldPosY()));
  } else if (links[kPositionParent]) {
    Command1001(Word(x));
    Command1006(Word(y));
  }
  SetLink(kPositionParent, target);
}

void OBJ_CBase::Command4008(uint32_t selector) { SetLink(kFacingParent, GetControlObject(selector)); }
void OBJ_CBase::Command4009(uint32_t selector) { SetLink(kStopParent, GetControlObject(selector)); }
void OBJ_CBase::Command4010(uint32_t selector) { SetLink(kLifeLink, GetControlObject(selector)); }
void OBJ_CBase::Command4011(uint32_t selector) { SetLink(kAttackLink, GetControlObject(selector)); }
void OBJ_CBase::Command4012(uint32_t selector) { SetLink(kAnchor, GetControlObject(selector)); }
void OBJ_CBase::Command4013(uint32_t selector) { SetLink(kScaleParent, GetControlObject(selector)); }

void OBJ_CBase::Command4014(VX_String32 name) {
  floorDecalTexture = TextureListOf(kSharedPlayer, name);
  featureFlags |= kFeatureDecal;
}

void OBJ_CBase::Command4015() { behaviourFlags |= kBehaviourScreenModel; }

void OBJ_CBase::Command4016(VX_String32 name, uint32_t width) {
  lineTexture = TextureListOf(kSharedPlayer, name);
  lineWidth = Signed(width);
  featureFlags |= kFeatureLine;
}

void OBJ_CBase::Command4017(uint32_t a, uint32_t b) {
  const int64_t lo = std::min(Signed(a), Signed(b)), hi = std::max(Signed(a), Signed(b));
  const int64_t r = DrawBattle();
  // Equal bounds leave no span to draw from: the speed is the bound.
  const int64_t s = hi == lo ? lo : r % (hi - lo) + lo;
  const float u = VX_Random::NextFloat(kBattleGenerator);
  const float theta = VX_DetAcos(std::sqrt(1.0f - u));
  const float w = VX_Random::NextFloat(kBattleGenerator);
  const float phi = 2.0f * kPi * w;
  const float speed = float(s);
  // Each product left to right, as the rule reads: single precision is not associative.
  velocityX = VX_FloatToInt(float(velocityX) + VX_DetCos(phi) * VX_DetSin(2.0f * theta) * speed);
  velocityY = VX_FloatToInt(float(velocityY) + VX_DetSin(phi) * VX_DetSin(2.0f * theta) * speed);
  velocityZ = VX_FloatToInt(float(velocityZ) + VX_DetCos(2.0f * theta) * speed);
}

void OBJ_CBase::Command4018(uint32_t, VX_String32 name, uint32_t point, uint32_t scaleA, uint32_t scaleB) {
  Command4004(name, point);
  OBJ_CBase* created = lastCreated.Get();
  if (!created) return;
  // Both reach the horizontal scale, so B decides it.
  created->Command1056(scaleA);
  created->Command1056(scaleB);
}

void OBJ_CBase::Command4019(uint32_t selector) { SetLink(kDrawParent, GetControlObject(selector)); }
void OBJ_CBase::Command4020(uint32_t selector) { SetLink(kBoxParent, GetControlObject(selector)); }

void OBJ_CBase::Command4021(VX_String32 name, uint32_t width) {
  lineTexture = TextureListOf(player, name);
  lineWidth = Signed(width);
  featureFlags |= kFeatureLine;
}

// The parameter block: filled by 4046 to 4055, used and reset by 4045.
void OBJ_CBase::Command4045(VX_String32 name, uint32_t point) {
  int32_t x = 0, y = 0;
  PointOf(this, point, &x, &y);
  const int32_t mirror = drawMode == kFlipFromFacing ? MirrorOf(this) : drawMode;
  PlayParticleByName(name.c_str(), x, y, 0, mirror, 0, &effectParam);
  ParticleParam::Init(&effectParam);
  drawMode = kFlipFromFacing;
}

void OBJ_CBase::Command4046(uint32_t c1, uint32_t c2, uint32_t c3) {
  effectParam.tint1 = c1;
  effectParam.tint2 = c2;
  effectParam.tint3 = c3;
}

void OBJ_CBase::Command4047(uint32_t i1, uint32_t i2, uint32_t i3) {
  effectParam.tint1 = GetPaletteColour(static_cast<uint8_t>(i1));
  effectParam.tint2 = GetPaletteColour(static_cast<uint8_t>(i2));
  effectParam.tint3 = GetPaletteColour(static_cast<uint8_t>(i3));
}

void OBJ_CBase::Command4048(uint32_t angle) { effectParam.rotation.z = Radians1000(Signed(angle)); }

void OBJ_CBase::Command4049(uint32_t scale) {
  const float s = float(Signed(scale)) / 1000.0f;
  effectParam.scale = {s, s, s};
}

void OBJ_CBase::Command4050(uint32_t colour) {
  GetPaletteEntry(Signed(colour), paletteSub, &effectParam.paletteList, &effectParam.paletteEntry);
}

void OBJ_CBase::Command4051(uint32_t flip) { drawMode = static_cast<uint8_t>(flip); }

// Radians straight from the number: the unit is the script's.
void OBJ_CBase::Command4052() { effectParam.rotation.z = float(DrawBattle()) / 1000.0f; }

void OBJ_CBase::Command4053(uint32_t lo, uint32_t hi) {
  const int64_t r = DrawBattle();
  // The bounds are not swapped; an empty span gives lo.
  const int64_t span = int64_t(Signed(hi)) - Signed(lo) + 1;
  effectParam.rotation.z = Radians1000(span <= 0 ? Signed(lo) : r % span + Signed(lo));
}

void OBJ_CBase::Command4054(uint32_t layer) {
  effectParam.layerBack = effectParam.layerFront = ScriptLayerToDrawLayer(Signed(layer));
}

void OBJ_CBase::Command4055(uint32_t angle) {
  effectParam.rotation.z = Radians1000(int64_t(GetWorldRotation()) + Signed(angle));
}

void OBJ_CBase::Command4061(uint32_t colour) { paletteColor = Signed(colour); }
