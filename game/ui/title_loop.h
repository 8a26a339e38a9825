// The title loop and the character select as the rest of the game creates them, through
// their factories. Stand-ins until the UI-object screens exist: the title shows the game's
// name and leads to the main menu; the character select starts a versus battle of roster
// fighters 2 and 4 on stage 0, which comes back to it: person against person on the
// confirm key, computer against computer on the start key (the replay switches may
// record it, or play a record back in its place).
#pragma once
#include "game/ui/stand_in_screen.h"

class SCENE_CTitleLoop : public SCENE_CStandInScreen {
 public:
  SCENE_CTitleLoop() : SCENE_CStandInScreen("KESTRION", 2) {}

 protected:
  void Draw() override;
};

class SCENE_CCharSelect : public SCENE_CStandInScreen {
 public:
  SCENE_CCharSelect() : SCENE_CStandInScreen("CHARACTER SELECT", 1) {}

  void Frame() override;
  void Leave() override;

 protected:
  void Draw() override;

 private:
  bool computers_ = false;
};

using SCENE_CTitleLoopFactory = VX_TaskNodeFactoryOf<SCENE_CTitleLoop>;
using SCENE_CCharSelectFactory = VX_TaskNodeFactoryOf<SCENE_CCharSelect>;
