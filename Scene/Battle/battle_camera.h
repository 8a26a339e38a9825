// The battle camera as the framework sees it: the zoom and the screen scale (screen pixels
// per world unit in thousandths) that world-space drawing is scaled by. A header-only
// stand-in until the battle core exists.
#pragma once
#include <cstdint>

class BATTLE_CCamera {
 public:
  static BATTLE_CCamera* GetInstance() {
    static BATTLE_CCamera camera;
    return &camera;
  }

  float zoom = 1.0f;
  int32_t screenScale = 1000;  // 1,280,000 / the visible width
};
