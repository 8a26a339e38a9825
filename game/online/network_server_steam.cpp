/*
 * Runs matchmaking over Steam lobbies: a start moves an operation's state word, and a poll, called
 * once per frame, moves it on and reports the end. Hosting and joining have separate states and
 * lobby objects but share the notice wait, the voice chat and the packet queue. A join enters the
 * lobby, then repeats a request to its owner until ReceiveServerMessage records the answer, which
 * the next PollJoin acts on. On the host the same message entry seats or refuses members through
 * the room view, and Service keeps the lobby's published data in step.
 */
#include "game/online/network_server_steam.h"

#include <cstdio>
#include <cstring>

#include "engine/core/refusal_log.h"
#include "game/online/network_session.h"
#include "game/online/networker_steam.h"
#include "game/online/search_result_node.h"
#include "game/online/voice_chat_manager.h"

// Built on the first call and kept until exit, so the answer is never null.
GAME_CNetworkServer* GAME_GetNetworkServer() {
  static GAMESTEAM_CNetworkServer server;
  return &server;
}

namespace {

VXSTEAM_CNetworker* Networker() { return VXSTEAM_CNetworker::Get(); }
VX_NetPacketQueue* PacketQueue() { return VX_NetPacketQueue::Get(); }

constexpr uint32_t kPlayerMatchRoom = 2;

}  // namespace

void GAMESTEAM_CNetworkServer::Drop(const char* why, const VX_NetAddress& from) {
  ++dropped_;
  VX_LogRefusal("server messages", "%s (from %016llx)", why, (unsigned long long)from.Id());
}

// Sends kNoticeCopies copies because a datagram can be lost and nothing resends a notice. Calls
// for several members in one frame note the same flush count, so a single flush releases them all.
void GAMESTEAM_CNetworkServer::PushNotice(uint16_t type, const VX_NetAddress& to) {
  uint8_t notice[GAME_kNoticeSize];
  GAME_WriteNotice(type, notice);
  for (uint32_t n = 0; n < kNoticeCopies; ++n) PacketQueue()->Push(notice, to);
  awaitingNotices_ = true;
  noticeFlush_ = PacketQueue()->FlushCount();
}

// If the count was 41 at the push and is still 41, nothing has gone out and the lobby must be
// kept; at 42 the wait ends. With no notice queued the answer is true at once.
bool GAMESTEAM_CNetworkServer::NoticesOut() {
  // The peer link stops carrying datagrams once the lobby is left, and the network task
  // polls before the frame's send: the lobby is left only after the notices went out.
  if (awaitingNotices_ && PacketQueue()->FlushCount() == noticeFlush_) return false;
  awaitingNotices_ = false;
  return true;
}

// Sign-in.

int GAMESTEAM_CNetworkServer::StartSignIn() {
  const int signedOn = Networker()->SignOnTest();
  // A failed test leaves the state alone, and its own code goes back to the caller.
  if (signedOn == 0) signInState_ = 1;
  return signedOn;
}

int GAMESTEAM_CNetworkServer::PollSignIn() {
  if (signInState_ != 1) return GAME_kServerIdle;
  if (Networker()->SignOnTest() != 0) return GAME_kServerFailed;
  // Starting from an empty record leaves the country at 0, unknown, and a name over 19 bytes is
  // cut below.
  signIn = SignIn();
  signIn.steamId = host::online::GetUserId();
  std::snprintf(signIn.name, sizeof signIn.name, "%s", Networker()->GetPlayerName().c_str());
  // State 2 makes later polls answer -1, so a sign-in reports its success once.
  signInState_ = 2;
  return 0;
}

// Creating and closing a room.

int GAMESTEAM_CNetworkServer::StartCreateRoom() {
  // A room that stands or is closing also counts as busy; only a failed creation, PollCloseRoom,
  // AbortAll or ClearStates gets back to idle.
  if (createState_ != kCreateIdle) return GAME_kServerBusy;
  roomSettings.ownSteamId = host::online::GetUserId();
  roomSettings.profileHandle = Networker()->profileHandle;
  const int started = create_.Start(roomSettings, Networker()->GetPlayerName().c_str(), roomSettings.profileHandle);
  if (started != 0) return started;
  // The lobby is being started with the current handle, so an older request to publish it again is
  // spent.
  Networker()->publishProfileAgain = false;
  createState_ = kCreating;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollCreateRoom() {
  if (createState_ != kCreating) return GAME_kServerIdle;
  if (create_.busy) return GAME_kServerPending;
  if (create_.result != 0) {
    createState_ = kCreateIdle;
    StopVoiceWithoutLobby();
    return GAME_kServerFailed;
  }
  createState_ = kCreated;
  return 0;
}

int GAMESTEAM_CNetworkServer::StartCloseRoom() {
  if (createState_ != kCreated || create_.busy) return GAME_kServerBusy;
  // As with leaving: the notices go out before the lobby is left.
  if (noticesEnabled && room_) {
    for (int i = 0; i < GAME_CServerRoomView::kMembers; ++i)
      if (i != room_->OwnIndex() && room_->IsPresent(i) && (room_->MemberFlags(i) & GAME_CServerRoomView::kFlagMember))
        PushNotice(GAME_kMsgRoomClosed, room_->MemberAddress(i));
  }
  // With nobody to tell, no notice is queued and the first poll can leave the lobby.
  createState_ = kClosing;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollCloseRoom() {
  if (createState_ != kClosing) return GAME_kServerIdle;
  if (!NoticesOut()) return GAME_kServerPending;
  VXSTEAM_LeaveLobby(&create_.lobby);
  createState_ = kCreateIdle;
  // The mark belongs to the closed room. Left at 2, it would make PollMarkBattleStarted answer
  // success for the next room without writing its lobby.
  startMark_ = 0;
  return 0;
}

// Searching.

int GAMESTEAM_CNetworkServer::StartSearchRooms() {
  using F = VXSTEAM_CSessionSearchObj;
  if (searchState_ != 0) return GAME_kServerBusy;
  const SearchConditions& c = search;
  std::vector<F::Filter>& f = search_.filters;
  f.clear();
  search_.distanceMode = c.areaOnly == 1 ? 0 : 2;
  search_.area = c.area;
  auto numeric = [&](const char* key, int64_t n, F::Comparison cmp = F::kEqual) {
    f.push_back({key, F::kNumeric, cmp, n, {}});
  };
  numeric("GAME_VERSION", c.gameVersion);
  // Match type 0 pairs by PSR; other types filter on room settings, where 0 means no filter:
  // rounds 3 asks for BTL_ROUNDS equal to 3, rounds 0 takes any count.
  if (c.matchType != 0) {
    if (c.rounds) numeric("BTL_ROUNDS", c.rounds);
    if (c.roundTime) numeric("BTL_ROUNDTIME", c.roundTime);
    if (c.unlimitedChars) numeric("BTL_ENABLE_UNLIMCHAR", c.unlimitedChars);
    if (c.levelPolicy) numeric("BTL_POLICY_LEVEL", c.levelPolicy);
    if (c.voicePolicy) numeric("BTL_POLICY_VOICECHAT", c.voicePolicy);
    if (c.areaOnly == 1) numeric("PLAYER_AREA", c.area);
    if (c.catalogVersion >= 0) numeric("BTL_CATALOG_VERSION", c.catalogVersion);
  } else {
    // Each side must accept the other's PSR. With own psr 1000, psrMin 900 and psrMax 1100, a room
    // at 1050 that takes 950 to 1150 passes all four tests; one at 1050 that takes 1020 to 1150
    // fails on SEARCH_PSR_MIN, as 1020 is above 1000.
    f.push_back({"PLAYER_PSR", F::kNear, F::kEqual, c.psr, {}});
    numeric("SEARCH_PSR_MAX", c.psr, F::kEqualOrGreater);
    numeric("SEARCH_PSR_MIN", c.psr, F::kEqualOrLess);
    numeric("PLAYER_PSR", c.psrMin, F::kEqualOrGreater);
    numeric("PLAYER_PSR", c.psrMax, F::kEqualOrLess);
    if (c.areaOnly == 1) numeric("PLAYER_AREA", c.area);
    if (c.catalogVersion >= 0) numeric("BTL_CATALOG_VERSION", c.catalogVersion);
    if (c.excludeIncompleters) numeric("SEARCH_INCOMPLETER", 0);
    if (c.incompleterFilter) numeric("SEARCH_INCOMP_FILTER", 0);
    // A ranked host sets this value to 1 in PollMarkBattleStarted, which takes its room out of
    // these results.
    numeric("BTL_STARTED", 0);
  }
  f.push_back({"HOST_NAME", F::kString, F::kNotEqual, 0, Networker()->GetPlayerName()});
  numeric("MATCH_TYPE", c.matchType);
  const int started = search_.Start();
  if (started != 0) return started;
  searchState_ = 1;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollSearchRooms() {
  if (searchState_ != 1) return GAME_kServerIdle;
  if (search_.busy) return GAME_kServerPending;
  searchState_ = 0;
  // A failure returns before the kept list is touched, so the previous search's results still
  // stand.
  if (search_.result != 0) return search_.result;
  // Lobby ids share the nodes' index, which is how StartJoinRoom gets from a chosen result to its
  // lobby.
  resultLobbies_.assign(nodes_.size(), 0);
  uint32_t kept = 0;
  char key[64], value[32];
  for (uint32_t r = 0; r < search_.resultCount && kept < nodes_.size(); ++r) {
    const VXSTEAM_SearchResult& found = search_.results[r];
    // The cast relies on the pool being filled through CreateSearchResultNode, which makes this
    // type.
    auto* node = static_cast<GAMESTEAM_SearchResultNode*>(nodes_[kept].get());
    node->Begin(found.name, host::online::GetNumLobbyMembers(found.lobby));
    const int pairs = host::online::GetLobbyDataCount(found.lobby);
    for (int n = 0; n < pairs; ++n) {
      std::string k, v;
      if (!host::online::GetLobbyDataByIndex(found.lobby, n, &k, &v)) continue;
      std::snprintf(key, sizeof key, "%s", k.c_str());
      std::snprintf(value, sizeof value, "%s", v.c_str());
      node->Decode(key, value);
    }
    // A rejected lobby does not advance the count, so its node is begun again for the next result.
    // With search area 5 and results of area 5, 7 (filter set) and 5, the first and third end up
    // in nodes 0 and 1.
    if (node->areaFilter != 0 && node->area != search_.area) continue;
    resultLobbies_[kept++] = found.lobby;
  }
  resultCount_ = kept;
  cursor_ = 0;
  return 0;
}

// Joining and leaving.

int GAMESTEAM_CNetworkServer::StartEnter(uint64_t lobby, JoinState state) {
  if (joinState_ != kJoinIdle) return GAME_kServerBusy;
  const int started = join_.Start(lobby, Networker()->profileHandle);
  if (started != 0) return started;
  joinState_ = state;
  joinInvited_ = state == kEnteringInvited;
  requestFrames_ = 0;
  // Cleared so that a join which times out without an answer ends with reason 0, not with that of
  // an earlier join.
  lastReason = 0;
  return 0;
}

int GAMESTEAM_CNetworkServer::StartJoinRoom() {
  if (joinState_ != kJoinIdle) return GAME_kServerBusy;
  // After a search that kept 3 lobbies, indexes 0 to 2 pass and 3 fails before the lobby list is
  // read.
  if (join.resultIndex >= resultCount_) return GAME_kServerFailed;
  return StartEnter(resultLobbies_[join.resultIndex], kEntering);
}

int GAMESTEAM_CNetworkServer::StartJoinInvitedRoom() {
  // No lobby was named (the invitation was dropped or never came): nothing to wait for.
  if (!VXSTEAM_IsValidSteamID(Networker()->lobbyId)) return GAME_kServerFailed;
  return StartEnter(Networker()->lobbyId, kEnteringInvited);
}

// Both lobby objects are checked, because either may hold or be entering a lobby that still needs
// the voice chat.
void GAMESTEAM_CNetworkServer::StopVoiceWithoutLobby() {
  if (create_.lobby == 0 && join_.entered == 0 && !create_.busy && !join_.busy) VXSTEAM_CVoiceChatManager::Get()->Stop();
}

// Ends a join that had already got into the lobby. The request has to stop here or it would go on
// repeating to the host of a lobby this machine has left. The failure itself is reported by the
// next poll.
void GAMESTEAM_CNetworkServer::FailJoin() {
  PacketQueue()->StopResend(kJoinSlot, -1);
  VXSTEAM_LeaveLobby(&join_.entered);
  joinState_ = kLeavingAfterFailure;
}

// Takes one step per call, and steps that only move the state answer pending. A refusal therefore
// needs two polls: the first leaves the lobby, the second answers failed and returns to idle.
int GAMESTEAM_CNetworkServer::PollJoin() {
  switch (joinState_) {
    case kEntering:
    case kEnteringInvited: {
      if (join_.busy) return GAME_kServerPending;
      if (join_.result != 0) {
        joinState_ = kJoinIdle;
        StopVoiceWithoutLobby();
        return join_.result;
      }
      const uint64_t owner = host::online::GetLobbyOwner(join_.entered);
      if (!VXSTEAM_IsValidSteamID(join_.entered) || !VXSTEAM_IsValidSteamID(owner)) {
        FailJoin();
        return GAME_kServerPending;
      }
      GAME_JoinRequest r;
      r.playerId = join.playerId;
      std::memcpy(r.name, join.name, sizeof r.name);
      r.name[sizeof r.name - 1] = 0;
      const bool invited = joinState_ == kEnteringInvited;
      r.level = invited ? join.level : 0;
      // An invited player always asks for a player seat. Otherwise the player wish wins over the
      // spectator wish, and with neither the 0 asks for a general seat.
      r.seat = invited || join.wantsPlayerSeat ? GAME_kSeatPlayer : join.wantsSpectatorSeat ? GAME_kSeatSpectator : 0;
      r.side = join.side;
      r.versions[0] = join.versions[0], r.versions[1] = join.versions[1];
      r.steamId = host::online::GetUserId();
      r.profileHandle = Networker()->profileHandle;
      uint8_t message[GAME_kJoinRequestSize];
      GAME_WriteJoinRequest(r, message);
      // ReceiveServerMessage compares senders with this address, so it must name the owner before
      // any answer can count.
      join.host = VX_NetAddress::FromId(owner);
      PacketQueue()->SetResend(kJoinSlot, kJoinRepeatFrames, message, join.host);
      joinState_ = kRequested;
      requestFrames_ = 0;
      return GAME_kServerPending;
    }
    case kRequested:
      // Counts polls, not time: with a limit of 100, the 101st poll in this state gives up.
      if (++requestFrames_ > kJoinLimitFrames) FailJoin();
      return GAME_kServerPending;
    case kAccepted:
      PacketQueue()->StopResend(kJoinSlot, -1);
      linkWord_ = -1;
      joinState_ = kJoined;
      return 0;
    case kRefused:
      FailJoin();
      return GAME_kServerPending;
    case kLeavingAfterFailure:
      joinState_ = kJoinIdle;
      return GAME_kServerFailed;
    default:
      return GAME_kServerIdle;
  }
}

int GAMESTEAM_CNetworkServer::StartLeaveRoom() {
  if (joinState_ != kJoined || join_.busy) return GAME_kServerBusy;
  // The notices go out while this machine is still a member: the peer link stops carrying
  // datagrams between a lobby's host and a member that has left it.
  PushNotice(GAME_kMsgLeaveNotice, join.host);
  joinState_ = kLeaving;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollLeaveRoom() {
  if (joinState_ != kLeaving) return GAME_kServerIdle;
  if (!NoticesOut()) return GAME_kServerPending;
  VXSTEAM_LeaveLobby(&join_.entered);
  joinState_ = kJoinIdle;
  return 0;
}

// Marks and flags.

int GAMESTEAM_CNetworkServer::StartMarkBattleStarted() {
  startMark_ = 1;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollMarkBattleStarted() {
  if (startMark_ == 1) {
    // Only the host of a ranked room writes the lobby; for others the mark just completes.
    if (createState_ == kCreated && (roomSettings.flags & kRanked))
      host::online::SetLobbyData(create_.lobby, "BTL_STARTED", "1");
    // The 2 stays, so later polls answer 0 without writing again. StartNoOpMark uses the same word
    // with 4 and 5, so starting either mark ends the other.
    startMark_ = 2;
  }
  return startMark_ == 2 ? 0 : GAME_kServerIdle;
}

// The no-operation answers success once per start, so an idle frame raises no status bit.
int GAMESTEAM_CNetworkServer::StartNoOperation() {
  noOperation_ = 1;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollNoOperation() {
  if (!noOperation_) return GAME_kServerIdle;
  noOperation_ = 0;
  return 0;
}

int GAMESTEAM_CNetworkServer::StartNoOpMark() {
  startMark_ = 4;
  return 0;
}

int GAMESTEAM_CNetworkServer::PollNoOpMark() {
  if (startMark_ == 4) startMark_ = 5;
  return startMark_ == 5 ? 0 : GAME_kServerIdle;
}

int GAMESTEAM_CNetworkServer::SetAcknowledge() {
  acknowledge_ = 1;
  return 0;
}

int GAMESTEAM_CNetworkServer::TakeAcknowledge() {
  if (!acknowledge_) return GAME_kServerIdle;
  acknowledge_ = 0;
  return 0;
}

// Members.

int GAMESTEAM_CNetworkServer::FindMember(const VX_NetAddress& from) const {
  // The answer -1 covers both no room and no match, so callers test it before using it as an
  // index.
  if (!room_) return -1;
  for (int i = 0; i < GAME_CServerRoomView::kMembers; ++i)
    if (i != room_->OwnIndex() && room_->IsPresent(i) && room_->MemberAddress(i).SamePeer(from)) return i;
  return -1;
}

int GAMESTEAM_CNetworkServer::StartRemoveMember(int index) {
  if (!room_ || index < 0 || index >= GAME_CServerRoomView::kMembers) return GAME_kServerFailed;
  // Removing the own record also means leaving the joined lobby.
  if (index == room_->OwnIndex() && join_.entered != 0) {
    if (join_.busy) return 0;
    VXSTEAM_LeaveLobby(&join_.entered);
  }
  room_->RemoveMember(index);
  // A member's event is 0 for none, 1 for joined and not yet taken, 2 for joined and taken, 3 for
  // left and not yet taken. The two take calls each report their event once.
  memberEvents_[index] = 3;
  return 0;
}

int GAMESTEAM_CNetworkServer::TakeMemberJoined(int index) {
  if (index < 0 || index >= GAME_CServerRoomView::kMembers || memberEvents_[index] != 1) return GAME_kServerIdle;
  memberEvents_[index] = 2;
  return 0;
}

int GAMESTEAM_CNetworkServer::TakeMemberLeft(int index) {
  if (index < 0 || index >= GAME_CServerRoomView::kMembers || memberEvents_[index] != 3) return GAME_kServerIdle;
  memberEvents_[index] = 0;
  return 0;
}

std::unique_ptr<GAME_CSearchResultNode> GAMESTEAM_CNetworkServer::CreateSearchResultNode() {
  return std::make_unique<GAMESTEAM_SearchResultNode>();
}

int GAMESTEAM_CNetworkServer::ClearStates() {
  // Resets state words alone: lobbies, a repeating join request and the kept results are not
  // touched here.
  signInState_ = 0, createState_ = kCreateIdle, startMark_ = 0, searchState_ = 0, joinState_ = kJoinIdle;
  acknowledge_ = noOperation_ = 0;
  awaitingNotices_ = false;
  std::memset(memberEvents_, 0, sizeof memberEvents_);
  return 0;
}

int GAMESTEAM_CNetworkServer::Initialise() {
  linkWord_ = -1;
  return ClearStates();
}

int GAMESTEAM_CNetworkServer::AbortAll() {
  // An operation still waiting for the platform is dropped; its result undoes itself.
  awaitingNotices_ = false;
  if (createState_ == kCreating) create_.Cancel(), createState_ = kCreateIdle;
  if (joinState_ == kEntering || joinState_ == kEnteringInvited) join_.Cancel(), joinState_ = kJoinIdle;
  StopVoiceWithoutLobby();
  if (createState_ == kCreated) {
    VXSTEAM_LeaveLobby(&create_.lobby);
    // The lobby is already left, but the state still needs PollCloseRoom to reach idle. No notices
    // are awaited by now, so that poll ends at once. The join side below works the same way with
    // PollLeaveRoom.
    createState_ = kClosing;
  }
  if (joinState_ == kRequested || joinState_ == kAccepted || joinState_ == kRefused || joinState_ == kJoined) {
    PacketQueue()->StopResend(kJoinSlot, -1);
    VXSTEAM_LeaveLobby(&join_.entered);
    joinState_ = kLeaving;
  }
  return 0;
}

uint64_t GAMESTEAM_CNetworkServer::ResolveProfileHandle(uint64_t member, uint64_t given) {
  uint64_t handle = given;
  // Only a room that stands or has been joined has members to look up; in other states the given
  // handle goes back unchanged.
  if (createState_ == kCreated) create_.members.Find(member, &handle);
  else if (joinState_ == kJoined) join_.members.Find(member, &handle);
  return handle;
}

void GAMESTEAM_CNetworkServer::UpdateMemberRecords(const GAME_CMemberProfile* profiles, const GAME_CMemberState* states,
                                                   int ownIndex, const VX_NetAddress& from,
                                                   VX_NetAddress addresses[GAME_CServerRoomView::kMembers]) {
  for (int i = 0; i < GAME_CServerRoomView::kMembers; ++i) {
    // Empty records keep their old address, and the sender's is already the one its message came
    // from.
    if (i == ownIndex || states[i].flags == 0 || addresses[i].SamePeer(from)) continue;
    uint32_t words[2];
    // The platform id is the first eight bytes of the profile block, copied out as two words so
    // that the block's alignment does not matter.
    std::memcpy(words, profiles[i].block, sizeof words);
    addresses[i] = VX_NetAddress{words[0], words[1], VX_NetAddress::kPeerPort, 0};
  }
}

int GAMESTEAM_CNetworkServer::OpenInvitationOverlay() {
  host::online::ActivateGameOverlay("LobbyInvite");
  return 0;
}

// Server messages.

void GAMESTEAM_CNetworkServer::ReceiveServerMessage(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  // The length is tested first, so the size field is not read from a message under four bytes.
  if (size < 4 || VX_NetMessageSize(m) != size) return Drop("server message of a bad size", from);
  const uint32_t type = VX_NetMessageType(m);
  // The host's address outlives the join, so the state has to be tested as well.
  const bool fromOwner = joinState_ != kJoinIdle && from.SamePeer(join.host);
  // The join request repeats until answered, and the owner answers every copy: an answer
  // from the room last asked after the first is one of those.
  const bool answered = joinState_ != kRequested && from.SamePeer(join.host);
  switch (type) {
    case GAME_kMsgJoinRequest:
      return OnJoinRequest(m, size, from);
    case GAME_kMsgJoinRefused: {
      uint16_t reason = 0;
      if (const char* bad = GAME_ReadJoinRefused(m, size, &reason)) return Drop(bad, from);
      if (answered) return void(++lateNotices_);
      if (joinState_ != kRequested || !fromOwner) return Drop("refusal from a peer not asked", from);
      lastReason = reason;
      joinState_ = kRefused;
      return;
    }
    case GAME_kMsgJoinAccepted: {
      GAME_CRoomSettings settings;
      if (const char* bad = GAME_ReadJoinAccepted(m, size, &settings)) return Drop(bad, from);
      if (answered) return void(++lateNotices_);
      if (joinState_ != kRequested || !fromOwner) return Drop("acceptance from a peer not asked", from);
      // The joining side checks the version too. A mismatch is treated as a refusal, so PollJoin
      // leaves the lobby in the usual way.
      if (settings.gameVersion != GAME_kNetworkVersion) {
        lastReason = GAME_kRefusedBadVersion;
        joinState_ = kRefused;
        return;
      }
      // Later copies of the answer arrive outside kRequested and are counted as late, so they
      // cannot overwrite this reply.
      std::memcpy(join.reply, m, GAME_kJoinAcceptedSize);
      joinState_ = kAccepted;
      return;
    }
    case GAME_kMsgLeaveNotice: {
      if (size != GAME_kNoticeSize) return Drop("leave notice of a bad size", from);
      // A leave comes as three copies, and may cross this room's close: a notice that finds
      // no member is one of those.
      const int index = createState_ == kCreated ? FindMember(from) : -1;
      if (index < 0) {
        ++lateNotices_;
        return;
      }
      room_->RemoveMember(index);
      memberEvents_[index] = 3;
      return;
    }
    case GAME_kMsgRoomClosed:
      if (size != GAME_kNoticeSize) return Drop("room notice of a bad size", from);
      if (!from.SamePeer(join.host)) return Drop("room notice from a peer not the owner", from);
      // The room's host closing it as this machine leaves it: the close crossed the leave.
      if (joinState_ != kJoined) {
        ++lateNotices_;
        return;
      }
      // The switch that silences this machine's own close notices also makes it ignore the host's.
      if (!noticesEnabled) return;
      if (room_) room_->LeaveClosedRoom();
      else StartLeaveRoom();
      return;
    default:
      return Drop("not a server message", from);
  }
}

void GAMESTEAM_CNetworkServer::OnJoinRequest(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  GAME_JoinRequest r;
  if (const char* bad = GAME_ReadJoinRequest(m, size, &r)) return Drop(bad, from);
  // Both ids in the request must be the sender's own, so no peer can take a seat in another's
  // name.
  if (r.steamId != from.Id() || r.playerId != from.Id()) return Drop("join request naming another player", from);
  uint16_t refusal = 0;
  int index = -1;
  // The first test to fail gives the reason: room, then versions, then seats. With own versions 7
  // and 3, a request with 7 and 4 passes, while 7 and 2 or 8 and 3 are refused.
  if (createState_ != kCreated || !room_) {
    refusal = GAME_kRefusedNoRoom;
  } else if (r.versions[0] != join.versions[0] || r.versions[1] < join.versions[1]) {
    refusal = GAME_kRefusedVersionMismatch;
  } else if ((index = FindMember(from)) < 0) {
    const int total = roomSettings.memberMax, players = roomSettings.privateMax, watchers = roomSettings.spectatorMax;
    const int t = int(room_->MemberCount()), p = int(room_->PlayerSeatCount()), s = int(room_->SpectatorSeatCount());
    // General seats are those reserved for neither players nor spectators. With 6 in all, 2 for
    // players and 2 for spectators, there are 2; if 4 members hold 2 player seats and 1 spectator
    // seat, 1 general seat is taken and 2 <= 1 is false, so another player still gets in, with
    // seat flag 0.
    const bool generalFull = total - players - watchers <= t - p - s;
    uint16_t seat = 0;
    if (r.seat & GAME_kSeatPlayer) {
      if (p < players) seat = GAME_CServerRoomView::kFlagPlayerSeat;
      else if (generalFull) refusal = GAME_kRefusedNoPlayerSeat;
    } else if (r.seat & GAME_kSeatSpectator) {
      // Unlike a player, a spectator does not fall back to a general seat.
      if (s < watchers) seat = GAME_CServerRoomView::kFlagSpectatorSeat;
      else refusal = GAME_kRefusedNoSpectatorSeat;
    } else if (generalFull) {
      refusal = GAME_kRefusedRoomFull;
    }
    // AddMember has the last word: a negative index becomes a full-room refusal even when the seat
    // count allowed the request.
    if (refusal == 0 && (index = room_->AddMember(r, seat, from)) < 0) refusal = GAME_kRefusedRoomFull;
  }
  if (refusal != 0) {
    uint8_t reply[GAME_kJoinRefusedSize];
    GAME_WriteJoinRefused(refusal, reply);
    PacketQueue()->Push(reply, from);
    return;
  }
  // A sender already in the room gets here without being added again. Its request repeats until
  // answered, so this fresh reply makes good one that was lost.
  uint8_t reply[GAME_kJoinAcceptedSize];
  GAME_WriteJoinAcceptedHead(reply);
  room_->WriteJoinReply(reply);
  PacketQueue()->Push(reply, from);
  // Once TakeMemberJoined has set 2, a repeated request must not announce the same member again.
  if (memberEvents_[index] != 2) memberEvents_[index] = 1;
}

// Once per frame.

void GAMESTEAM_CNetworkServer::Service() {
  if (room_ && (room_->RoomFlags() & kPlayerMatchRoom) && createState_ == kCreated) {
    char text[GAMESTEAM_kLobbyValueBytes];
    const std::pair<const char*, uint32_t> counts[] = {{"PRIVATE_NOW", room_->PlayerSeatCount()},
                                                       {"BTL_SPECTATOR_NOW", room_->SpectatorSeatCount()}};
    for (const auto& [key, count] : counts) {
      std::snprintf(text, sizeof text, "%u", count);
      // Comparing first avoids a lobby update on every frame in which the count has not changed.
      if (host::online::GetLobbyData(create_.lobby, key) != text) host::online::SetLobbyData(create_.lobby, key, text);
    }
  }
  VXSTEAM_CNetworker* networker = Networker();
  if (networker->publishProfileAgain) {
    if (createState_ == kCreated) VXSTEAM_PublishProfileHandle(create_.lobby, networker->profileHandle);
    if (joinState_ == kJoined) VXSTEAM_PublishProfileHandle(join_.entered, networker->profileHandle);
    // Cleared even when no lobby is held, since creating and joining both start with the current
    // handle.
    networker->publishProfileAgain = false;
  }
  VXSTEAM_CVoiceChatManager* voice = VXSTEAM_CVoiceChatManager::Get();
  // The marks are rebuilt from the room view each frame, so a member who has gone is not marked
  // again, and without a room nobody is.
  voice->ClearMarks();
  if (room_)
    for (int i = 0; i < GAME_CServerRoomView::kMembers; ++i)
      if (room_->IsPresent(i)) voice->MarkPeer(room_->MemberAddress(i).Id());
}
