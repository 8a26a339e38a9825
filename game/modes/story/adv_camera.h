// The adventure scene's camera: a position move, a rotation move and a position shake
// (rotation x turns about the up axis, y about the right axis, in radians). The story
// state steps it (GAME_CAdvModeInfo::UpdateCamera) and applies it to engine camera 0.
#pragma once
#include "engine/core/vx_math.h"
#include "game/modes/story/adv_tween.h"

struct AdvCamera {
  AdvTween move, turn, shake;
  VX_Vector3 position{}, rotation{};
  VX_Vector3 eyeOffset{0.0f, 100.0f, -320.0f};
  VX_Vector3 appliedRotation{};
};
