// The network server on the platform's lobbies. A host creates a public lobby and
// publishes its room as lobby data; searchers filter lobbies by that data; a joiner
// enters the lobby and asks the owner for a seat with the join request (0x38), repeated
// through resend slot 6 until the owner accepts (0x3A) or refuses (0x39), or 1,800
// frames pass. Members leave with 0x3B; a host that closes tells every member with 0x3C.
// Server messages are taken only from the peer they can come from: a join request only
// from the player it names, replies and the closing notice only from the joined room's
// owner, a leave notice only from a member. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/online/network_server.h"
#include "game/online/steam_lobby_objects.h"

class GAMESTEAM_CNetworkServer : public GAME_CNetworkServer {
 public:
  enum CreateState : uint8_t { kCreateIdle, kCreating, kCreated, kClosing };
  enum JoinState : uint8_t {
    kJoinIdle = 0, kEntering = 1, kRequested = 2, kAccepted = 3, kRefused = 4, kLeavingAfterFailure = 5,
    kEnteringInvited = 6, kJoined = 7, kLeaving = 8,
  };
  static constexpr uint32_t kJoinSlot = 6, kJoinRepeatFrames = 10, kJoinLimitFrames = 1800, kNoticeCopies = 3;

  GAMESTEAM_CNetworkServer() = default;

  int StartSignIn() override;
  int StartCreateRoom() override;
  int StartCloseRoom() override;
  int StartSearchRooms() override;
  int StartJoinRoom() override;
  int StartJoinInvitedRoom() override;
  int StartLeaveRoom() override;
  int StartMarkBattleStarted() override;
  int StartNoOperation() override;
  int StartNoOpMark() override;
  int SetAcknowledge() override;
  int StartRemoveMember(int index) override;
  int PollSignIn() override;
  int PollCreateRoom() override;
  int PollCloseRoom() override;
  int PollSearchRooms() override;
  int IsSearching() const override { return searchState_ == 1 ? 1 : 0; }
  // Each poll follows only its own kind of join: the dispatcher polls both every frame, and
  // a join's end must show as that join's.
  int PollJoinRoom() override { return joinInvited_ ? GAME_kServerIdle : PollJoin(); }
  int PollJoinInvitedRoom() override { return joinInvited_ ? PollJoin() : GAME_kServerIdle; }
  int PollLeaveRoom() override;
  int PollMarkBattleStarted() override;
  int PollNoOperation() override;
  int PollNoOpMark() override;
  int TakeAcknowledge() override;
  int TakeMemberJoined(int index) override;
  int TakeMemberLeft(int index) override;
  std::unique_ptr<GAME_CSearchResultNode> CreateSearchResultNode() override;
  int Initialise() override;
  int AbortAll() override;
  int ClearStates() override;
  uint64_t ResolveProfileHandle(uint64_t member, uint64_t given) override;
  void ReceiveServerMessage(const uint8_t* message, uint32_t size, const VX_NetAddress& from) override;
  void Service() override;
  int OpenInvitationOverlay() override;
  int LinkWord() const override { return linkWord_; }
  void UpdateMemberRecords(const GAME_CMemberProfile* profiles, const GAME_CMemberState* states, int ownIndex,
                           const VX_NetAddress& from, VX_NetAddress addresses[GAME_CServerRoomView::kMembers]) override;

  CreateState GetCreateState() const { return createState_; }
  JoinState GetJoinState() const { return joinState_; }
  uint64_t CreatedLobby() const { return create_.lobby; }
  uint64_t EnteredLobby() const { return join_.entered; }
  // Server messages dropped for coming from the wrong peer or being unusable.
  uint32_t DroppedMessages() const { return dropped_; }
  // Notices that came after their room was left or closed (or a copy after the first),
  // and the answers to a join request's repeats: expected, so only counted.
  uint32_t LateNotices() const { return lateNotices_; }

 private:
  int StartEnter(uint64_t lobby, JoinState state);
  int PollJoin();
  // Leaves the joined lobby and ends the join as failed at the next poll.
  void FailJoin();
  // Voice starts with a create or enter request; one that ended in no lobby stops it again
  // unless this machine still holds or awaits another lobby.
  void StopVoiceWithoutLobby();
  void OnJoinRequest(const uint8_t* message, uint32_t size, const VX_NetAddress& from);
  // The index of the present member at that address, −1 when none.
  int FindMember(const VX_NetAddress& from) const;
  void Drop(const char* why, const VX_NetAddress& from);
  void PushNotice(uint16_t type, const VX_NetAddress& to);
  // False while notices pushed this frame have not been sent yet.
  bool NoticesOut();

  VXSTEAM_CSessionCreateObj create_;
  VXSTEAM_CSessionJoinObj join_;
  VXSTEAM_CSessionSearchObj search_;
  uint8_t signInState_ = 0;
  CreateState createState_ = kCreateIdle;
  uint8_t startMark_ = 0, searchState_ = 0, acknowledge_ = 0, noOperation_ = 0;
  JoinState joinState_ = kJoinIdle;
  bool joinInvited_ = false;  // the running join is an invitation's
  uint8_t memberEvents_[GAME_CServerRoomView::kMembers] = {};
  uint32_t requestFrames_ = 0;
  // The lobby of each kept search result node.
  std::vector<uint64_t> resultLobbies_;
  uint32_t dropped_ = 0;
  uint32_t lateNotices_ = 0;
  int linkWord_ = -1;
  bool awaitingNotices_ = false;
  uint32_t noticeFlush_ = 0;
};
