// What the network server needs of the room the session keeps: its counts, its six member
// records and the host's copy of the room for a join reply. The session implements it and
// hands it to the server with SetRoomView; without one the server holds no room.
#pragma once
#include <cstdint>

#include "engine/core/net_packet_queue.h"
#include "game/online/server_messages.h"

class GAME_CServerRoomView {
 public:
  static constexpr int kMembers = 6;
  // Member flags the server reads.
  static constexpr uint16_t kFlagMember = 0x4;
  static constexpr uint16_t kFlagPlayerSeat = 0x8, kFlagSpectatorSeat = 0x20;

  virtual ~GAME_CServerRoomView() = default;
  // Members present, those on player seats and those on spectator seats.
  virtual uint32_t MemberCount() const = 0;
  virtual uint32_t PlayerSeatCount() const = 0;
  virtual uint32_t SpectatorSeatCount() const = 0;
  // The session's room flags (bit 1: a player-match room) and the own record's index (−1 none).
  virtual uint32_t RoomFlags() const = 0;
  virtual int OwnIndex() const = 0;
  virtual bool IsPresent(int index) const = 0;
  virtual uint16_t MemberFlags(int index) const = 0;
  virtual VX_NetAddress MemberAddress(int index) const = 0;
  // Adds the requester with the seat flags the host gave it; its index, or −1 when every
  // record is taken.
  virtual int AddMember(const GAME_JoinRequest& request, uint16_t seatFlags, const VX_NetAddress& from) = 0;
  virtual void RemoveMember(int index) = 0;
  // Writes the room's part of a join reply (offsets 4 to 551).
  virtual void WriteJoinReply(uint8_t reply[GAME_kJoinAcceptedSize]) const = 0;
  // Leaves the joined room as the session does when the host closes it.
  virtual void LeaveClosedRoom() = 0;
};
