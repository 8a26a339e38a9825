// The transform of a UI object: pivot, mirror, scale, rotations and position (with the
// save data's vertical HUD offsets) into one world matrix a frame, times the parent's for
// a follower, which also takes the parent's visibility byte and, if asked, its alpha.
#include "engine/asset/particle_manager.h"
#include "game/framework/save_data_manager.h"
#include "game/ui/etc_camera_space.h"
#include "game/ui/etc_manager.h"

namespace {

// transformBuilt while the matrix is being built: a parent met again is a loop.
constexpr uint32_t kBuilding = 2;

// Keeps the object's particle effect on it: its place in the battle camera's world, its
// scale, rotation, alpha and colour.
void FollowEffect(GAME_CETCObjParam* o, const VX_Matrix& m) {
  VX_Vector2 origin;
  origin.Transform(m);
  VX_Vector3 place = etc::ScreenToBattle(origin.x, origin.y);
  const VX_Vector3 scale{o->scale.x, o->scale.y, 0.0f};
  const VX_Vector3 rotation{0.0f, 0.0f, o->rotationZ};
  const uint32_t tint = o->colour | 0xFF000000;
  ParticleModify modify;
  modify.position = &place;
  modify.scale = &scale;
  modify.rotation = &rotation;
  modify.alpha = &o->alpha;
  modify.tint1 = modify.tint2 = modify.tint3 = &tint;
  VX_ParticleManager& particles = VX_ParticleManager::Get();
  particles.ModifyGroup(uint32_t(o->effectHandle), &modify);
  particles.StepGroup(uint32_t(o->effectHandle));
}

}  // namespace

void GAME_CETCObjParam::UpdateTransform() {
  if (transformBuilt) return;
  transformBuilt = kBuilding;
  VX_Matrix m = VX_Matrix::Identity();
  m.Translate(-pivot.x, -pivot.y, 0.0f, 1);
  if (mirror) m.Scale(-1.0f, 1.0f, 1.0f, 1);
  m.Scale(scale.x, scale.y, 1.0f, 1);
  m.RotateZ(rotationZ * etc::kRadiansPerDegree, 1);
  if (flags & kRotate3D) {
    m.RotateY(rotationY * etc::kRadiansPerDegree, 1);
    m.RotateX(rotationX * etc::kRadiansPerDegree, 1);
  }
  m.Translate(pivot.x, pivot.y, 0.0f, 1);
  float y = position.y + offset.y;
  if (flags & kSaveOffset15)
    y += float(CSaveDataManager::GetSaveData()->GetI32(kSaveHudOffset15));
  else if (flags & kSaveOffset16)
    y += float(CSaveDataManager::GetSaveData()->GetI32(kSaveHudOffset16));
  m.Translate(position.x + offset.x, y, depth, 1);
  if (flags & kFollowParent) {
    GAME_CETCObjParam* parent = GAME_CETCManager::GetInstance()->FindObjectByHandle(parentHandle, layer);
    if (parent && parent->transformBuilt != kBuilding) {
      parent->UpdateTransform();
      m.MultiplyBy(parent->world);
      flags = (flags & 0x00FFFFFF) | (parent->flags & 0xFF000000);
      if (flags & kHiddenHard) flags &= ~kVisible;
      if (flags & kParentAlpha) alpha = parent->alpha;
    }
  }
  if (flags & kParticle) FollowEffect(this, m);
  world = m;
  transformBuilt = 1;
}
