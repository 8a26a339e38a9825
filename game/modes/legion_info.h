// What the battle needs of legion mode: the computer player's level of the node being
// fought. A stand-in until legion mode exists; a test sets the level.
#pragma once
#include <cstdint>

class GAME_CLegionInfo {
 public:
  static GAME_CLegionInfo* GetInstance();
  int32_t GetCPULevel() const { return cpuLevel; }

  int32_t cpuLevel = 0;
};
