// The ranked-match steps. Their matches come with ranked play; until then each one goes
// straight back to the top menu.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

// Leaves for the step given as Back as soon as it is entered: Phase0 asks ChangeStep for it, and
// the other phases do nothing but return 1. The step id is a template argument, so the alias below
// binds it once and the empty classes that follow stay distinct types without code of their own.
template <uint32_t Back>
class GAME_CNetworkModeStepGoesBack : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t) override {
    ChangeStep(Back);
    return 1;
  }
  int Phase1(uint32_t) override { return 1; }
  int Phase2(uint32_t) override { return 1; }
  int Phase3(uint32_t) override { return 1; }
};

using GAME_CNetworkModeStepToTop = GAME_CNetworkModeStepGoesBack<GAME_CNetworkModeWork::kTopmenu>;

class GAME_CNetworkModeStep_RankTop : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankCharaSelect : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankRoomSelect : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankQuick : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankBattleWait : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankRoom : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankMatchBattle : public GAME_CNetworkModeStepToTop {};
