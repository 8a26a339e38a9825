// The network server: the platform half of matchmaking. Network-mode steps fill one of
// its parameter blocks, start an operation and poll it once per frame. Starts answer 0
// begun, 102 busy (or in the wrong state), anything else failed at once; polls answer
// −100 pending, 0 success, 100 or a reason on failure and −1 when not running; a poll that
// reports the end returns the operation to idle. The platform variant is reached through
// GAME_GetNetworkServer; the room it admits members to is the session's, seen through a
// GAME_CServerRoomView.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/server_room_view.h"

struct GAME_CMemberProfile;
struct GAME_CMemberState;

constexpr int GAME_kServerPending = -100, GAME_kServerIdle = -1, GAME_kServerBusy = 102,
              GAME_kServerFailed = 100;

// One lobby found by a search, as the room list shows it.
class GAME_CSearchResultNode {
 public:
  virtual ~GAME_CSearchResultNode() = default;
  virtual int IsValid() const = 0;
  virtual const char* RoomName() const = 0;
  virtual uint64_t PlayerId() const = 0;
  virtual const char* HostName() const = 0;
  virtual int16_t PlayerPsr() const = 0;
  virtual uint16_t PlayerArea() const = 0;
  virtual uint16_t AreaFilter() const = 0;
  virtual uint16_t RttFilter() const = 0;
  virtual int16_t PsrMax() const = 0;
  virtual int16_t PsrMin() const = 0;
  virtual uint16_t GameVersion() const = 0;
  virtual int16_t CatalogVersion() const = 0;
  virtual uint16_t Flags() const = 0;
  virtual uint8_t MemberMax() const = 0;
  virtual uint8_t MemberCount() const = 0;
  virtual uint8_t PrivateMax() const = 0;
  virtual uint8_t PrivateNow() const = 0;
  virtual uint8_t SpectatorMax() const = 0;
  virtual uint8_t SpectatorNow() const = 0;
  virtual uint8_t Rounds() const = 0;
  virtual uint8_t RoundTime() const = 0;
  // The measured round trip to the room's host in milliseconds; negative while unknown.
  virtual int32_t RoundTrip() const { return -1; }
};

class GAME_CNetworkServer {
 public:
  // Settings flags of a room.
  static constexpr uint16_t kRanked = 0x1, kUnlimitedChars = 0x20, kVoicePolicy1 = 0x80, kVoicePolicy2 = 0x100,
                            kLevelPolicy1 = 0x200, kLevelPolicy2 = 0x400, kRotationMask = 0x3000,
                            kIncompleter = 0x4000;
  static constexpr uint32_t kNameBytes = 20;

  struct SignIn {
    uint64_t steamId = 0;
    char name[kNameBytes] = {};
    uint16_t country = 0;  // first letter in the low byte; 0 unknown
  };
  struct RoomSettings {
    uint64_t playerId = 0;
    char name[kNameBytes] = {};
    uint16_t flags = 0;
    uint16_t gameVersion = 0;
    uint32_t word = 0;
    uint8_t memberMax = 0, privateMax = 0, spectatorMax = 0, rounds = 0, roundTime = 0;
    uint16_t area = 0, areaFilter = 0, rttFilter = 0;
    int16_t psr = 0, psrMax = 0, psrMin = 0, catalogVersion = 0;
    uint16_t incompleterFilter = 0;
    // Written by create room.
    uint64_t ownSteamId = 0, profileHandle = 0;
  };
  struct SearchConditions {
    uint16_t gameVersion = 0, value = 0;
    int16_t psr = 0, psrMax = 0, psrMin = 0, catalogVersion = -1;  // negative: no catalog filter
    uint8_t rounds = 0, roundTime = 0, matchType = 0, unlimitedChars = 0, levelPolicy = 0, voicePolicy = 0;
    uint16_t excludeIncompleters = 0, incompleterFilter = 0, area = 0, areaOnly = 0;
  };
  struct JoinBlock {
    uint8_t resultIndex = 0, wantsPlayerSeat = 0, wantsSpectatorSeat = 0;
    uint64_t playerId = 0;
    char name[kNameBytes] = {};
    uint16_t level = 0;
    uint8_t side = 0;
    // The first must equal the host's, the second be at least it; a host checks requests
    // against its own.
    uint16_t versions[2] = {};
    // After a join: the host's address and its reply.
    VX_NetAddress host;
    uint8_t reply[GAME_kJoinAcceptedSize] = {};
  };

  virtual ~GAME_CNetworkServer();

  virtual int StartSignIn() = 0;
  virtual int StartCreateRoom() = 0;
  virtual int StartCloseRoom() = 0;
  virtual int StartSearchRooms() = 0;
  virtual int StartJoinRoom() = 0;
  virtual int StartJoinInvitedRoom() = 0;
  virtual int StartLeaveRoom() = 0;
  virtual int StartMarkBattleStarted() = 0;
  virtual int StartNoOperation() = 0;
  virtual int StartNoOpMark() = 0;
  virtual int SetAcknowledge() = 0;
  virtual int StartRemoveMember(int index) = 0;
  virtual int PollSignIn() = 0;
  virtual int PollCreateRoom() = 0;
  virtual int PollCloseRoom() = 0;
  virtual int PollSearchRooms() = 0;
  virtual int PollJoinRoom() = 0;
  virtual int PollJoinInvitedRoom() = 0;
  virtual int PollLeaveRoom() = 0;
  virtual int PollMarkBattleStarted() = 0;
  virtual int PollNoOperation() = 0;
  virtual int PollNoOpMark() = 0;
  // 1 from a begun room search until its end has been polled; polls nothing.
  virtual int IsSearching() const = 0;
  virtual int TakeAcknowledge() = 0;
  virtual int TakeMemberJoined(int index) = 0;
  virtual int TakeMemberLeft(int index) = 0;
  virtual std::unique_ptr<GAME_CSearchResultNode> CreateSearchResultNode() = 0;
  virtual int Initialise() = 0;
  virtual int AbortAll() = 0;
  virtual int ClearStates() = 0;
  // The profile handle of a member by its platform id: the one its lobby published, else
  // the one given.
  virtual uint64_t ResolveProfileHandle(uint64_t member, uint64_t given) = 0;
  // Takes a server message (0x38 to 0x3C) from the dispatcher.
  virtual void ReceiveServerMessage(const uint8_t* message, uint32_t size, const VX_NetAddress& from) = 0;
  // Once per frame: keeps the lobby's seat counts and the own profile handle published.
  virtual void Service() = 0;
  virtual int OpenInvitationOverlay() = 0;
  // The link word a member's keep-alive carries (-1: none).
  virtual int LinkWord() const = 0;
  // The addresses of the members a room message lists (profile and state parts of six
  // members): each present one other than the own record and the sender is reached at
  // the platform id its profile carries.
  virtual void UpdateMemberRecords(const GAME_CMemberProfile* profiles, const GAME_CMemberState* states, int ownIndex,
                                   const VX_NetAddress& from, VX_NetAddress addresses[GAME_CServerRoomView::kMembers]) = 0;

  // Builds the search-result nodes through CreateSearchResultNode (start-up, once).
  void BuildResultNodes(uint32_t count);
  uint32_t NodeCount() const { return uint32_t(nodes_.size()); }
  // The lobbies the last search kept, in order; null past the end.
  uint32_t ResultCount() const { return resultCount_; }
  const GAME_CSearchResultNode* Result(uint32_t n) const { return n < resultCount_ ? nodes_[n].get() : nullptr; }
  // Walks the kept lobbies: the next one, null at the end (a new search starts over).
  const GAME_CSearchResultNode* NextResult() { return Result(cursor_ < resultCount_ ? cursor_++ : resultCount_); }
  // The room list's order of the kept lobbies: position -> result index. Each search
  // starts from 0..19; sorting reorders it (search_results.h).
  static constexpr uint32_t kOrderSize = 20;
  uint8_t resultOrder[kOrderSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  void ResetResultOrder() {
    for (uint32_t n = 0; n < kOrderSize; ++n) resultOrder[n] = uint8_t(n);
  }
  // Forgets the last search's lobbies and its order.
  void ClearResults() {
    resultCount_ = 0, cursor_ = 0;
    ResetResultOrder();
  }

  void SetRoomView(GAME_CServerRoomView* room) { room_ = room; }
  GAME_CServerRoomView* RoomView() const { return room_; }

  SignIn signIn;
  RoomSettings roomSettings;
  SearchConditions search;
  JoinBlock join;
  uint32_t lastReason = 0;
  uint32_t errorWord = 0;
  // Clear: closing a room tells nobody.
  uint8_t noticesEnabled = 1;

 protected:
  GAME_CNetworkServer() = default;
  std::vector<std::unique_ptr<GAME_CSearchResultNode>> nodes_;
  uint32_t resultCount_ = 0, cursor_ = 0;
  GAME_CServerRoomView* room_ = nullptr;
};

GAME_CNetworkServer* GAME_GetNetworkServer();
