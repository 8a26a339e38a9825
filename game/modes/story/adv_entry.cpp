/*
 * Runs one display entry between draws: clearing it, stepping its tweens each frame and tying it
 * to a particle group. Update steps the tweens first, so a linked effect gets this frame's sum of
 * move and shake. The kParticle flag tells whether particleGroup is in use: linking sets both, and
 * killing and updating test the flag before touching the group.
 */
#include "game/modes/story/adv_entry.h"

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"

namespace {

constexpr float kScreenCentreX = 640.0f, kScreenCentreY = 384.0f;

}  // namespace

// Overwrites the group number without stopping the effect. Release therefore calls KillParticle
// first, while the number is still known.
void AdvEntry::Reset() {
  linkTarget = particleGroup = -1;
  name.Assign("NoName");
  inUse = flags = 0;
  texture = 0;
  textureSub = -1;
  animClock = 0;
  animCells = animFramesPerCell = animCellHeight = 0;
  AdvTransform reset;
  for (int p = 0; p < AdvTransform::kProperties; ++p) move[p] = reset.move[p], shake[p] = reset.shake[p];
  pivot = {};
  blendMode = 1;
  priority = 0.0f;
  testOffset = -1;
}

void AdvEntry::Release() {
  KillParticle();
  Reset();
}

int AdvEntry::LinkParticle(const char* effect) {
  if (flags & kParticle) return 0;
  uint32_t group = 0;
  ParticleParam param;
  ParticleParam::Init(&param);
  param.idOut = &group;
  if (!PlayParticleByNameScaled(&param, effect ? effect : "")) return 0;
  // Stored only after the effect has started, so a failed start leaves the entry unlinked and a
  // later call can try again.
  particleGroup = int32_t(group);
  flags |= kParticle;
  return 1;
}

void AdvEntry::KillParticle() {
  if (!(flags & kParticle)) return;
  VX_ParticleManager::Get().KillGroup(uint32_t(particleGroup));
  flags &= ~kParticle;
}

void AdvEntry::Update() {
  for (AdvTween& t : move) t.StepMove();
  for (AdvTween& t : shake) t.StepShake();
  ++animClock;
  if (!(flags & kParticle)) return;
  // The effect lives in battle space: screen pixels through the battle camera.
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const float zoom = camera ? camera->zoom : 1.0f;
  const float cx = camera ? float(camera->x) : 0.0f, cy = camera ? float(camera->y) : 0.0f;
  const VX_Vector4 p = AdvSum(move[AdvTransform::kPosition], shake[AdvTransform::kPosition]);
  const VX_Vector4 s = AdvSum(move[AdvTransform::kScale], shake[AdvTransform::kScale]);
  const VX_Vector4 r = AdvSum(move[AdvTransform::kRotation], shake[AdvTransform::kRotation]);
  const VX_Vector4 c = AdvSum(move[AdvTransform::kColour], shake[AdvTransform::kColour]);
  const float alpha = move[AdvTransform::kAlpha].current.x + shake[AdvTransform::kAlpha].current.x;
  // Offsets are taken from the screen centre and y is flipped, since screen y grows downwards.
  // With the camera at (0, 0) and zoom 1, an entry at (740, 284) lands at (100, 100).
  VX_Vector3 position{cx + (p.x - kScreenCentreX) * zoom, cy - (p.y - kScreenCentreY) * zoom, p.z};
  const VX_Vector3 rotation{0.0f, 0.0f, r.z}, scale{s.x, s.y, s.z};
  const uint32_t tint = AdvPackColour(alpha, c.x, c.y, c.z);
  ParticleModify modify;
  modify.position = &position;
  modify.rotation = &rotation;
  modify.scale = &scale;
  modify.alpha = &alpha;
  modify.tint1 = &tint;
  VX_ParticleManager::Get().ModifyGroup(uint32_t(particleGroup), &modify);
}
