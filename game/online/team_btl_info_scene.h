// The team-battle information screen as the character select hands over to it: a scene
// that walks its phases and ends, so the network mode's team steps decide what follows
// until the screen itself is built.
#pragma once
#include "game/framework/scene_base.h"

class SCENE_CTeamBtlInfo : public SCENE_CBase {
 public:
  void RequestLoads() override { NextPhase(); }
  void WaitLoads() override { NextPhase(); }
  void Build() override { NextPhase(); }
  void Frame() override { NextPhase(); }
  void Leave() override { Kill(); }
};

using SCENE_CTeamBtlInfoFactory = VX_TaskNodeFactoryOf<SCENE_CTeamBtlInfo>;
