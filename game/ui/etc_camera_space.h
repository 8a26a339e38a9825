// Where a UI-space point lies in the battle camera's world: UI objects that carry particle
// effects or draw as 3-D sprites place them relative to the engine camera the battle
// camera drives, scaled by its zoom.
#pragma once
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "engine/core/vx_math.h"

namespace etc {

// UI angles are degrees; matrices and model draws take radians.
constexpr float kRadiansPerDegree = 6.2831855f / 360.0f;

// (camera x + (sx - 640) x k, camera y - (sy - 384) x k), k the battle camera's zoom.
inline VX_Vector3 ScreenToBattle(float sx, float sy) {
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const VX_CCamera* view = camera->GetEngineCamera();
  const float cx = view ? view->eye.x : 0.0f, cy = view ? view->eye.y : 0.0f;
  return {cx + (sx - 640.0f) * camera->zoom, cy - (sy - 384.0f) * camera->zoom, 0.0f};
}

}  // namespace etc
