/*
 * Lets the network server read and change the session's room through its own interface. Each
 * getter looks the session up again, so nothing is cached and the answers follow the room as it
 * stands. Adding, removing and leaving are passed on to the room functions. Queries by index
 * accept one out of range, such as an own index of −1, and answer absent, no flags or an empty
 * address.
 */
#include "game/online/session_room_view.h"

#include "game/online/join_reply.h"
#include "game/online/network_server_ops.h"
#include "game/online/room_membership.h"

namespace {

constexpr int kBlobBytes = 16;

// The session must exist before a getter runs, as its pointer is dereferenced at once.
const GAME_CNetworkSession& ViewedSession() { return *GAME_GetNetworkSession(); }
bool InRange(int i) { return i >= 0 && i < GAME_CServerRoomView::kMembers; }

}  // namespace

uint32_t GAME_CSessionRoomView::MemberCount() const { return ViewedSession().room.memberCount; }
uint32_t GAME_CSessionRoomView::PlayerSeatCount() const { return ViewedSession().room.playerSeats; }
uint32_t GAME_CSessionRoomView::SpectatorSeatCount() const { return ViewedSession().room.spectatorSeats; }
uint32_t GAME_CSessionRoomView::RoomFlags() const { return ViewedSession().room.settings.roomFlags; }
int GAME_CSessionRoomView::OwnIndex() const { return ViewedSession().room.self; }
bool GAME_CSessionRoomView::IsPresent(int i) const { return InRange(i) && ViewedSession().room.members[i].IsPresent(); }
uint16_t GAME_CSessionRoomView::MemberFlags(int i) const { return InRange(i) ? ViewedSession().room.members[i].st.flags : 0; }

VX_NetAddress GAME_CSessionRoomView::MemberAddress(int i) const {
  return InRange(i) ? ViewedSession().room.members[i].address : VX_NetAddress{};
}

int GAME_CSessionRoomView::AddMember(const GAME_JoinRequest& r, uint16_t seatFlags, const VX_NetAddress& from) {
  uint8_t blob[kBlobBytes];
  // The Steam ID takes bytes 0 to 7 and the profile handle bytes 8 to 15.
  std::memcpy(blob, &r.steamId, 8);
  std::memcpy(blob + 8, &r.profileHandle, 8);
  GAME_CNewMember m{};
  m.name = r.name;
  m.playerId = r.playerId;
  m.joinByte = uint8_t(r.level);
  // These test the flags the host granted (0x8, 0x20), not the seat words in the request (0x1000,
  // 0x2000).
  m.playerSeat = seatFlags & kFlagPlayerSeat;
  m.spectatorSeat = seatFlags & kFlagSpectatorSeat;
  // A member that arrives while a match is under way watches it.
  m.watcher = ViewedSession().IsMatchLocked() != 0;
  // The blob lives in this stack frame, so it is valid only until this method returns.
  m.blob = blob;
  m.blobLength = kBlobBytes;
  m.address = from;
  // GAME_ReadJoinRequest refuses sides above 2, so narrowing a side it has read loses nothing.
  m.preferredSide = uint8_t(r.side);
  return GAME_AddRoomMember(m);
}

void GAME_CSessionRoomView::RemoveMember(int index) { GAME_RemoveRoomMember(index); }

void GAME_CSessionRoomView::WriteJoinReply(uint8_t reply[GAME_kJoinAcceptedSize]) const {
  GAME_WriteJoinReplyRoom(ViewedSession(), reply);
}

void GAME_CSessionRoomView::LeaveClosedRoom() { GAME_StartLeaveRoom(); }

// The view is built on the first call and stays owned here; callers must not delete it.
GAME_CSessionRoomView* GAME_GetSessionRoomView() {
  static GAME_CSessionRoomView view;
  return &view;
}
