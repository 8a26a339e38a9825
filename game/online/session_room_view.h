// The session's room as the network server sees it: the server admits joiners into the
// session's member records, removes them, writes the session's room into its acceptance
// and leaves through the session when the host closes the room. "InitNetwork" hands it to
// the server; GAME_GetSessionRoomView is the one instance.
#pragma once
#include "game/online/server_room_view.h"

class GAME_CSessionRoomView : public GAME_CServerRoomView {
 public:
  uint32_t MemberCount() const override;
  uint32_t PlayerSeatCount() const override;
  uint32_t SpectatorSeatCount() const override;
  uint32_t RoomFlags() const override;
  int OwnIndex() const override;
  bool IsPresent(int index) const override;
  uint16_t MemberFlags(int index) const override;
  VX_NetAddress MemberAddress(int index) const override;
  int AddMember(const GAME_JoinRequest& request, uint16_t seatFlags, const VX_NetAddress& from) override;
  void RemoveMember(int index) override;
  void WriteJoinReply(uint8_t reply[GAME_kJoinAcceptedSize]) const override;
  void LeaveClosedRoom() override;
};

GAME_CSessionRoomView* GAME_GetSessionRoomView();
