// The network task that top mode 5 creates: it owns one object of every network-mode
// step and runs one phase of the current step (the work's step id) per frame, after
// handling invitations, the platform user's sign-off and the sequencer's message
// dispatch. Step 35 ends it; step 36 starts the main menu and ends it, in the frame the
// step wrote the id.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/online/network_steps_edge.h"
#include "game/online/network_steps_entry.h"
#include "game/online/network_steps_invite.h"
#include "game/online/network_steps_player.h"
#include "game/online/network_steps_ranked.h"
#include "game/online/network_steps_ranked_room.h"
#include "game/online/network_steps_room.h"
#include "game/online/network_steps_team.h"

class GAME_CNetworkTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1020000;
  static constexpr uint32_t kLastStepId = GAME_CNetworkModeWork::kTeamBtl;

  GAME_CNetworkTask();
  ~GAME_CNetworkTask() override;
  uint32_t Update() override;

  // The object that runs step `id`; null for the ids without one (0, 35, 36, above 41).
  GAME_CNetworkModeStep* StepOf(uint32_t id);

  GAME_CNetworkModeStep_Start start;
  GAME_CNetworkModeStep_UpdateInfo updateInfo;
  GAME_CNetworkModeStep_CreateUI createUI;
  GAME_CNetworkModeStep_ReturnRoom returnRoom;
  GAME_CNetworkModeStep_ReturnPlayerTop returnPlayerTop;
  GAME_CNetworkModeStep_ReturnRankTop returnRankTop;
  GAME_CNetworkModeStep_ReturnRankRoom returnRankRoom;
  GAME_CNetworkModeStep_Topmenu topmenu;
  GAME_CNetworkModeStep_RankTop rankTop;
  GAME_CNetworkModeStep_RankCharaSelect rankCharaSelect;
  GAME_CNetworkModeStep_RankRoomSelect rankRoomSelect;
  GAME_CNetworkModeStep_RankQuick rankQuick;
  GAME_CNetworkModeStep_RankBattleWait rankBattleWait;
  GAME_CNetworkModeStep_RankRoom rankRoom;
  GAME_CNetworkModeStep_PlayerTop playerTop;
  GAME_CNetworkModeStep_PlayerQuick playerQuick;
  GAME_CNetworkModeStep_PlayerCustom playerCustom;
  GAME_CNetworkModeStep_PlayerCreate playerCreate;
  GAME_CNetworkModeStep_PlayerRoomSelect playerRoomSelect;
  GAME_CNetworkModeStep_PlayerRoom playerRoom;
  GAME_CNetworkModeStep_PlayerTrainingWait playerTrainingWait;
  GAME_CNetworkModeStep_RankMatchBattle rankMatchBattle;
  GAME_CNetworkModeStep_PlayerMatchBattle playerMatchBattle;
  GAME_CNetworkModeStep_FriendMatch friendMatch;
  GAME_CNetworkModeStep_InviteStart inviteStart;
  GAME_CNetworkModeStep_InviteUpdateInfo inviteUpdateInfo;
  GAME_CNetworkModeStep_InviteCreateUI inviteCreateUI;
  GAME_CNetworkModeStep_InviteConnect inviteConnect;
  GAME_CNetworkModeStep_InviteBreak inviteBreak;
  GAME_CNetworkModeStep_RankingBoard rankingBoard;
  GAME_CNetworkModeStep_End end;
  GAME_CNetworkModeStep_Disconnect disconnect;
  GAME_CNetworkModeStep_InviteSignChange inviteSignChange;
  GAME_CNetworkModeStep_AdhocTopMenu adhocTopMenu;
  GAME_CNetworkModeStep_TeamBtlChrSel teamBtlChrSel;
  GAME_CNetworkModeStep_TeamBtlInfo teamBtlInfo;
  GAME_CNetworkModeStep_TeamBtl teamBtl;

 private:
  void TakeInvitation();
  void CheckSignOff();
  GAME_CNetworkModeStep* steps_[kLastStepId + 1] = {};
};

using GAME_CNetworkTaskFactory = VX_TaskNodeFactoryOf<GAME_CNetworkTask>;
