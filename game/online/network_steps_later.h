// The ranked-match and team-battle steps. Their matches come with ranked play and team
// battles; until then each one goes straight back: a ranked step to the top menu, a team
// step to the room (its menu, not ReturnRoom: the network UI is still up, and ReturnRoom
// would wait for a scene that is never rebuilt).
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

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
using GAME_CNetworkModeStepToRoom = GAME_CNetworkModeStepGoesBack<GAME_CNetworkModeWork::kPlayerRoom>;

class GAME_CNetworkModeStep_RankTop : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankCharaSelect : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankRoomSelect : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankQuick : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankBattleWait : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankRoom : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_RankMatchBattle : public GAME_CNetworkModeStepToTop {};
class GAME_CNetworkModeStep_TeamBtlChrSel : public GAME_CNetworkModeStepToRoom {};
class GAME_CNetworkModeStep_TeamBtlInfo : public GAME_CNetworkModeStepToRoom {};
class GAME_CNetworkModeStep_TeamBtl : public GAME_CNetworkModeStepToRoom {};
