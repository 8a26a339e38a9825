/*
 * Moves the team-battle screen from waiting for its members to the next battle or the end of the
 * series. Step is called until it answers 1; its tests stand in flow order, so one call can pass
 * through several steps. Both the next-match and the final branch wait for the root object to end
 * before going on. Finish is the shared exit, also for an abort, and sets done so that later calls
 * send nothing again.
 */
#include "game/ui/team_btl_info_state.h"

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/network_session.h"
#include "game/online/room_membership.h"
#include "game/online/replay_data.h"
#include "game/online/team_battle.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kTeamWinStat = 28, kTeamBenchStat = 22, kTeamSeriesStat = 27;
// Passed as the last argument for the series, where the win and the bench pass 1.
constexpr uint32_t kTeamSeriesGoal = 10;
// The layer the network steps draw their waiting panels on.
constexpr int32_t kSyncPanelLayer = 123;

}  // namespace

void TeamBtlInfo_RecordFinalAchievements() {
  const GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  const GAME_CMemberRecord* self = s.Self();
  if (!self || s.room.state != GAME_CRoomBlock::kInRoom) return;
  const int team = self->st.teamChoice;
  if (team != kTeam1 && team != kTeam2) return;
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  if (GAME_TeamBattle_GetResult(team) == kTeamWon) save->AddAchievementProgress(kTeamWinStat, 1, 1);
  const GAME_CTeamSection& t = s.match.team;
  bool played = false, named = false;
  for (const GAME_CTeamSection::Match& m : t.matches) {
    // A pairing that was made but not fought counts neither as played nor as an appearance.
    if (m.result[0] == kTeamUnplayed) continue;
    played = true;
    // Teams 2 and 3 map to member columns 0 and 1.
    if (m.member[team - kTeam1] == self->index) named = true;
  }
  if (played && !named) save->AddAchievementProgress(kTeamBenchStat, 1, 1);
  save->AddAchievementProgress(kTeamSeriesStat, 1, kTeamSeriesGoal);
}

void TeamBtlInfo_ResetSlot(TeamBtlInfoState& state) { state = TeamBtlInfoState(); }

bool TeamBtlInfoState::RootEnded() const { return !UiManager()->IsObjectAlive(rootHandle); }

uint32_t TeamBtlInfoState::Finish() {
  UiManager()->DeleteObjectByHandle(rootHandle);
  // Clears bit 0 only; the other flags stay.
  GAME_GetGameWork().Flags &= ~1u;
  done = 1;
  return 1;
}

uint32_t TeamBtlInfoState::Step() {
  if (done) return 1;
  if (GAME_GetGameWork().GameMode == kModeNetwork) {
    // Read before the flow on every call, so an exit request ends the screen at whichever step it
    // stands.
    aborted = GAME_GetNetworkModeWork()->exitRequest ? 1 : 0;
    if (aborted) return Finish();
  }
  if (flowStep == kStart) flowStep = kWaitMembers;
  if (flowStep == kWaitMembers && GAME_TeamBattle_AllMembersReady()) {
    if (!GAME_TeamBattle_AdvanceMatch()) {
      // Runs once per series end, because flowStep leaves kWaitMembers in the same call.
      TeamBtlInfo_RecordFinalAchievements();
      flowStep = kFinal;
    } else {
      flowStep = kNextMatch;
    }
  }
  GAME_CNetworkSession& session = *GAME_GetNetworkSession();
  if (flowStep == kNextMatch && RootEnded()) {
    if (GAME_IsNetBattleActive()) {
      GAME_TeamBattle_SendNextMatch();
      session.LinkFightersDirectly();
      // Everyone holds the next match: the members wait for the fight on this order, which
      // also draws the fight's seeds; nothing else moves them to state 9.
      GAME_SendPhaseOrder(kNetOrderBattleWait);
    }
    flowStep = kSynchronise;
  }
  if (flowStep == kFinal && RootEnded()) flowStep = kReady;
  // Asked again each frame until it answers 1; the panel is then drawn on every frame the others
  // are still awaited.
  if (flowStep == kSynchronise && session.EnterState9() == 1) {
    DrawInfoPanel("NTTSK_Synchronizing", 1, 0, kSyncPanelLayer, -1.0f);
    if (session.AllTeamMembersBattleWait()) {
      GAME_GetNetSequence()->ResetExchange();
      GetReplayData()->CaptureSettings();
      GetReplayData()->ApplySettings();
      // Counted here while nothing is yet; each match result counts its fight.
      if (GAME_CMemberRecord* self = session.Self(); self && self->matchCount == 0) ++self->matchCount;
      return Finish();
    }
  }
  if (flowStep == kReady) {
    GAME_GetNetSequence()->SendReady();
    return Finish();
  }
  return 0;
}
