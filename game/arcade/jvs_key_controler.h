// The cabinet's key controller: a 26-button battle or menu key controller that reads one
// cabinet input device by button id. The binding puts the stick on bits 0 to 3, push
// buttons 1 to 8 on bits 12 to 19 (push 8 also on bits 20 and 21), tilt 1 on bit 22, test
// on 23, start on 24 (mask 0x1000000) and service on 25.
#pragma once
#include "game/framework/pc_key_controlers.h"

class GAMEJVS_BattleKeyControler : public GAME_BattleKeyControler {
 public:
  int TestDeviceButton(uint32_t id) override;
  void BindDefaults() override;
};

using GAMEJVS_BattleKeyControlerFactory = VX_TaskNodeFactoryOf<GAMEJVS_BattleKeyControler>;
