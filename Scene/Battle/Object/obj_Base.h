// The battle object as the framework sees it: a fighter's current and maximum health.
// A header-only stand-in until the battle core exists.
#pragma once
#include <cstdint>

class OBJ_CBase {
 public:
  virtual ~OBJ_CBase() = default;
  int32_t GetHealth() const { return health; }
  int32_t GetMaxHealth() const { return maxHealth; }

  int32_t health = 0;
  int32_t maxHealth = 0;
};
