// The abyss scene: every abyss screen outside battles, one of six modes at a time (course
// select, abyss menu with the shop, descent, goal, result, exit). Each visit is a new scene;
// the mode it opens on and what survives between visits live in AbyssUIState. The scene
// loads the course's boss table when the run needs it (a missing or broken table refuses
// the course with a message) and decides at its end which scene follows: the character
// select, the VS screen of the next battle, another abyss scene or the main menu.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

struct CResidentPack;

class SCENE_CAbyssUI : public SCENE_CBase {
 public:
  SCENE_CAbyssUI();
  ~SCENE_CAbyssUI() override;

  void Phase1() override;
  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

 private:
  // The mode's transition once leaving has run for 40 frames; true when the scene ends.
  bool Transition();
  void DrawMenuScreen();

  int32_t bossRequest_ = -1;
  int32_t musicRequests_[4] = {-1, -1, -1, -1};
  CResidentPack* screenGroup_ = nullptr;    // "gr_abyss"
  CResidentPack* backdropGroup_ = nullptr;  // "gr_abyss_bg"
  int32_t refusal_ = 0;  // ticket of the refused-course notice
  bool reloadChecked_ = false;
};

using SCENE_CAbyssUIFactory = VX_TaskNodeFactoryOf<SCENE_CAbyssUI>;
