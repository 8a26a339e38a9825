// The stage (background) manager as the framework sees it: the words the fades write and
// the manager acts on each frame (captured-screen flag, stage variant to show, finish
// effect, stage alpha). A header-only stand-in until the battle core exists.
#pragma once
#include <cstdint>

class BATTLE_CBGManager {
 public:
  static constexpr uint32_t kFlagScreenCaptured = 0x10000;

  static BATTLE_CBGManager* GetInstance() {
    static BATTLE_CBGManager manager;
    return &manager;
  }

  // Drops the stage objects of the finished scene (the stand-in holds none).
  void Clear() {}

  uint32_t flags = 0;
  int32_t requestedVariant = 0;
  int32_t finishEffect = -1;  // 2 ultimate, 3 astral, -1 none
  float fadeValue = 1.0f;     // applied to every stage task's colour alpha
};
