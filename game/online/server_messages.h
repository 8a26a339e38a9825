// The network server's own messages: the join request (0x38), its refusal (0x39) and
// acceptance (0x3A), the leave notice (0x3B) and the room-closed notice (0x3C). Builders
// write whole messages; readers take a received message (its size already checked by the
// datagram gate) and refuse anything whose fields cannot be used.
#pragma once
#include <cstdint>

#include "game/online/room_settings.h"

enum : uint16_t {
  GAME_kMsgJoinRequest = 0x38,
  GAME_kMsgJoinRefused = 0x39,
  GAME_kMsgJoinAccepted = 0x3A,
  GAME_kMsgLeaveNotice = 0x3B,
  GAME_kMsgRoomClosed = 0x3C,
};
constexpr uint32_t GAME_kJoinRequestSize = 64, GAME_kJoinRefusedSize = 6, GAME_kJoinAcceptedSize = 552,
                   GAME_kNoticeSize = 4;
// Seat request words of the join request.
constexpr uint16_t GAME_kSeatPlayer = 0x1000, GAME_kSeatSpectator = 0x2000;
// Refusal reasons.
enum : uint16_t {
  GAME_kRefusedBadVersion = 1,
  GAME_kRefusedRoomFull = 2,
  GAME_kRefusedNoPlayerSeat = 3,
  GAME_kRefusedNoSpectatorSeat = 4,
  GAME_kRefusedBusy = 5,  // the room's match runs (never sent by this game's hosts)
  GAME_kRefusedNoRoom = 6,
  GAME_kRefusedVersionMismatch = 7,
};

struct GAME_JoinRequest {
  uint64_t playerId = 0;
  char name[20] = {};  // always zero-terminated once read
  uint16_t level = 0;
  uint16_t seat = 0;
  uint16_t side = 0;  // 0 none, 1 side 0, 2 side 1
  uint16_t versions[2] = {};
  uint64_t steamId = 0;
  uint64_t profileHandle = 0;
};

void GAME_WriteJoinRequest(const GAME_JoinRequest& request, uint8_t out[GAME_kJoinRequestSize]);
// nullptr when the message is a join request with usable fields, else why not.
const char* GAME_ReadJoinRequest(const uint8_t* message, uint32_t size, GAME_JoinRequest* out);

void GAME_WriteJoinRefused(uint16_t reason, uint8_t out[GAME_kJoinRefusedSize]);
const char* GAME_ReadJoinRefused(const uint8_t* message, uint32_t size, uint16_t* reason);

// The head of an acceptance; the room's fields (offsets 4 to 551) are the room's to fill.
void GAME_WriteJoinAcceptedHead(uint8_t out[GAME_kJoinAcceptedSize]);
// The room settings of an acceptance; nullptr when the message is one.
const char* GAME_ReadJoinAccepted(const uint8_t* message, uint32_t size, GAME_CRoomSettings* settings);

void GAME_WriteNotice(uint16_t type, uint8_t out[GAME_kNoticeSize]);
