// The adventure camera's life: reset at a scene's start, then one step per story step.
#include <cmath>

#include "engine/asset/camera.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

// v turned by angle (radians) about the unit axis k.
VX_Vector3 Turn(const VX_Vector3& v, const VX_Vector3& k, float angle) {
  // Rodrigues' rotation: the part of v along k is kept and the part across it turns. At a quarter
  // turn c is 0 and s is 1, so a v square to k becomes Cross(k, v).
  const float c = std::cos(angle), s = std::sin(angle);
  const VX_Vector3 kxv = VX_Vector3::Cross(k, v);
  const float kv = k.x * v.x + k.y * v.y + k.z * v.z;
  return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
          v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

}  // namespace

void GAME_CAdvModeInfo::ResetCamera() {
  if (VX_CCamera* engine = VX_CameraList::Get()->Get(0)) {
    engine->eye = engine->eye2;
    engine->target = engine->target2;
    engine->up = engine->up2;
  }
  camera.move.Reset();
  camera.turn.Reset();
  camera.shake.Reset();
  // UpdateCamera turns the view only by the change since appliedRotation, so this must go back to
  // zero together with the engine camera's restored view.
  camera.position = camera.rotation = camera.appliedRotation = {};
  camera.eyeOffset = {0.0f, 100.0f, -320.0f};
  UpdateCamera();
}

void GAME_CAdvModeInfo::UpdateCamera() {
  camera.move.StepMove();
  camera.turn.StepMove();
  camera.shake.StepShake();
  const VX_Vector4 p = AdvSum(camera.move, camera.shake);
  camera.position = {p.x, p.y, p.z};
  camera.rotation = {camera.turn.current.x, camera.turn.current.y, camera.turn.current.z};
  VX_CCamera* engine = VX_CameraList::Get()->Get(0);
  if (!engine) return;
  engine->eye = {camera.position.x + camera.eyeOffset.x, camera.position.y + camera.eyeOffset.y,
                 camera.position.z + camera.eyeOffset.z};
  VX_Vector3 direction{};
  engine->GetDirection(&direction);
  const VX_Vector3 up = engine->up.Normalize();
  // Only the difference is turned, because the engine camera keeps the earlier turns: going from
  // 0.25 to 0.30 turns by 0.05.
  direction = Turn(direction, up, camera.rotation.x - camera.appliedRotation.x);
  // Taken from the direction already turned about up, so the second turn follows the new heading.
  const VX_Vector3 right = VX_Vector3::Cross(up, direction).Normalize();
  direction = Turn(direction, right, camera.rotation.y - camera.appliedRotation.y);
  engine->target = {engine->eye.x + direction.x, engine->eye.y + direction.y, engine->eye.z + direction.z};
  // Not reached without an engine camera, so the turn still owed is kept.
  camera.appliedRotation = camera.rotation;
}
