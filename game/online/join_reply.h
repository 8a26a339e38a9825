// The room a host hands a joiner in its acceptance (0x3A): the room settings, counts and
// flag bytes, the six members' profile and state parts, the match settings and the two
// sides' character choices. The host writes it from its session; the joiner reads it,
// refusing a reply whose counts, modes or states cannot be a room.
#pragma once
#include <cstdint>

#include "game/online/network_session.h"
#include "game/online/server_messages.h"

struct GAME_CJoinReplyRoom {
  GAME_CRoomSettings settings;
  uint8_t memberCount, playerSeats, spectatorSeats, flagByte;
  uint8_t teamMode, counter;
  GAME_CMemberProfile profiles[GAME_CNetworkSession::kMembers];
  GAME_CMemberState states[GAME_CNetworkSession::kMembers];
  GAME_CMatchSettings match;
  GAME_CCharChoice choice;
};

// Offsets of the member parts in the acceptance.
constexpr uint32_t GAME_kJoinReplyProfilesAt = 56, GAME_kJoinReplyStatesAt = 344;

// Fills offsets 4 to 551 of an acceptance from the session (the unset bytes zero).
void GAME_WriteJoinReplyRoom(const GAME_CNetworkSession& session, uint8_t reply[GAME_kJoinAcceptedSize]);
// nullptr when the acceptance holds a usable room, else why not.
const char* GAME_ReadJoinReplyRoom(const uint8_t reply[GAME_kJoinAcceptedSize], GAME_CJoinReplyRoom* out);
