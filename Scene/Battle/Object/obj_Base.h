// The battle object as the framework and the camera see it: a fighter's current and
// maximum health and its push box. A header-only stand-in until the battle core exists.
#pragma once
#include <cstdint>

class OBJ_CBase {
 public:
  virtual ~OBJ_CBase() = default;
  int32_t GetHealth() const { return health; }
  int32_t GetMaxHealth() const { return maxHealth; }
  // The push box in world units, y up.
  void GetPushRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
    *left = pushLeft, *top = pushTop, *right = pushRight, *bottom = pushBottom;
  }

  int32_t health = 0;
  int32_t maxHealth = 0;
  int32_t pushLeft = 0, pushTop = 0, pushRight = 0, pushBottom = 0;
};
