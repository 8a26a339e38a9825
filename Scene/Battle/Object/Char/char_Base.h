// The fighter as the battle core sees it so far: the common-action logic that answers
// the fighter's events, the constants the floor commands hand to the stage, and the
// health, flags and burst marks the round sequence reads. A stand-in until the fighter
// class exists.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

class OBJ_CCharBase : public OBJ_CBase {
 public:
  // Drives the built-in common actions with an event raised on the fighter.
  void RunCommonAction(int) {}

  int32_t soleType = 0;     // 0..4, the footstep column; 4 silent
  uint8_t weightClass = 2;  // 0..4, light to heavy

  // Health against 10,000 of the maximum; 0 without a maximum.
  int32_t GetHealthRatio() const {
    return maxHealth > 0 ? int32_t(int64_t(health) * 10000 / maxHealth) : 0;
  }
  void AddHealthAlways(int32_t amount) {
    const int64_t total = int64_t(health) + amount;
    health = int32_t(total < 0 ? 0 : total > maxHealth ? maxHealth : total);
  }
  // Turns n empty marks of the player's four available (1); answers the marks added.
  int32_t AddBurstMark(int32_t n);
  // The player's marks that are not empty.
  int32_t GetBurstMarkCount() const;

  uint32_t fighterFlags = 0;   // bit 24 settled, 26 and 27 busy
  uint32_t fighterFlags2 = 0;  // bit 28 settled
  int32_t scriptCountdown = 0;
  int32_t character = 0;
  int32_t chargeWord = 0;
};
