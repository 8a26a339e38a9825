// The battle-start handshake between the room's machines and the report after the match.
// A fighter tells the host it reached the battle (0x25), a watcher asks for the running
// round (0x26); the host waits for every player, drops those still missing after 900
// frames, then orders the players in (0x28). The own member state records each step.
// Before that a fighter counts a disconnect in its remote storage, so a match it leaves
// early stays counted.
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"

using namespace room;

namespace {

// A member the host waits for at the battle start: neither watcher nor waiting its turn.
bool IsAwaitedPlayer(const GAME_CNetworkSession& s, const GAME_CMemberRecord& m) {
  if (!m.IsPresent() || m.index == s.room.self || m.Has(GAME_CMemberState::kWatcher)) return false;
  return !(s.IsTeamRoom() && m.st.waitingMark);
}

// Raises the own requested state to the battle start once per battle: 0 when there is
// no own record or the start was already reported.
GAME_CMemberRecord* BeginStart() {
  GAME_CMemberRecord* self = Session().Self();
  if (!self || self->requestedState >= kMemberBattleStart) return nullptr;
  self->requestedState = kMemberBattleStart;
  return self;
}

}  // namespace

int GAME_CNetSequence::StepStorageExchange() {
  GAME_CNetworkSession& s = Session();
  const int ranked = s.room.settings.roomFlags & GAME_CNetworkServer::kRanked ? 1 : 0;
  // The server operations' results show in this frame's status bits (the dispatcher polls).
  if (ranked && !Status(kNetNoOperationDone) && !Status(kNetNoOperationFailed)) {
    GAME_StartNoOperation();
    return 0;
  }
  using Storage = GAME_COnlineStorageTransfer;
  Storage* storage = GetOnlineStorageTransfer();
  if (!Status(kNetMarkStartedDone) && !Status(kNetMarkStartedFailed)) {
    if (GAME_PollMarkBattleStarted() == GAME_kServerIdle) {
      GAME_StartMarkBattleStarted();
      for (uint32_t& state : storage->jobState) state = Storage::kJobIdle;
    }
    return 0;
  }
  const GAME_CMemberRecord* self = s.Self();
  if (!self || !self->IsFighter()) return 1;
  // This room kind's counter goes up (its value is the battle word), the other's goes.
  const int flag = 1 - ranked;
  if (storage->jobState[Storage::kJobCount] == Storage::kJobIdle) {
    storage->StartCounterUp(flag);
    return 0;
  }
  if (storage->PollCounterUp() == GAME_kServerPending) return 0;
  if (storage->jobState[Storage::kJobDelete] == Storage::kJobIdle) {
    storage->StartCounterDelete(1 - flag);
    return 0;
  }
  return storage->PollCounterDelete() == GAME_kServerPending ? 0 : 1;
}

int GAME_CNetSequence::SendBattleStart(uint32_t value) {
  GAME_CMemberRecord* self = BeginStart();
  if (!self) return 0;
  if (SelfIsHost()) {
    self->st.battleWord = uint8_t(value);
    startWait = 0;
    return 1;
  }
  Message<6> m(kNetBattleStart);
  m[4] = uint8_t(value);
  ToHost(m, true);
  return 1;
}

int GAME_CNetSequence::SendSpectatorReady() {
  if (!BeginStart()) return 0;
  ToHost(Message<4>(kNetWatcherReady), true);
  return 1;
}

int GAME_CNetSequence::IsSyncStepReached(uint32_t step) { return Session().SetOwnState(uint16_t(step)); }

void GAME_CNetSequence::WatchSync() {
  if (!SelfIsHost() || ++startWait <= kStartWaitLimit) return;
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members)
    if (IsAwaitedPlayer(s, m) && m.st.state != kMemberInBattle) GAME_StartRemoveMember(m.index);
}

void GAME_CNetSequence::SendStartToPlayers() {
  if (!SelfIsHost()) return;
  const GAME_CNetworkSession& s = Session();
  for (const GAME_CMemberRecord& m : s.room.members)
    if (IsAwaitedPlayer(s, m)) Queue().Push(Message<4>(kNetStartToPlayers).bytes, m.address);
}

int GAME_CNetSequence::SendReady() {
  GAME_CNetworkSession& s = Session();
  GAME_CMemberRecord* self = s.Self();
  if (!self) return 0;
  // A member the host announced it removes leaves instead of reporting back.
  if (busyWord) return GAME_LeaveOrCloseRoom() == 0 ? 1 : 0;
  self->requestedState = kMemberBackInRoom;
  if (SelfIsHost() || (s.room.settings.roomFlags & GAME_CNetworkServer::kRanked)) return 1;
  return ToHost(Message<4>(kNetResultDone), true);
}
