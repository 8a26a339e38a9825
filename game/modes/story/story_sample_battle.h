// Until the story menus, entry scene and adventure scene exist: the story caption
// screen's confirm plays the first scenario's script from its start, with the story
// state set up for a run, up to its battle request, and starts that battle in story mode
// with the story's battle settings. The battle then leads to the adventure scene's
// stand-in. A script that cannot be loaded, or that ends without a battle, returns to
// the title.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CStorySampleBattle : public SCENE_CBase {
 public:
  // Frames the script may take to reach its battle.
  static constexpr uint32_t kFrameLimit = 3600;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

 private:
  void ToTitle();

  int32_t request_ = -1;
  uint32_t frames_ = 0;
  bool battle_ = false;
};

using SCENE_CStorySampleBattleFactory = VX_TaskNodeFactoryOf<SCENE_CStorySampleBattle>;
