/*
 * Lays a host's room into the body of a join acceptance at fixed offsets and reads it back on the
 * joiner's side. Both directions share the offsets below, so moving a part means changing writer
 * and reader together. The writer copies session fields as they are, while the reader copies a
 * part and then checks it, stopping at the first one that fails.
 */
#include "game/online/join_reply.h"

#include <cstring>

#include "game/online/room_record_bounds.h"

namespace {

constexpr uint32_t kSettingsAt = 4, kCountsAt = 42, kModeAt = 46, kMatchAt = 440, kChoiceAt = 528;
constexpr uint8_t kLastTeamMode = 2, kLastCounter = 3;

}  // namespace

void GAME_WriteJoinReplyRoom(const GAME_CNetworkSession& session, uint8_t reply[GAME_kJoinAcceptedSize]) {
  // Starts past the first four bytes, which stay as the caller set them; gaps between the parts go
  // out as zero.
  std::memset(reply + kSettingsAt, 0, GAME_kJoinAcceptedSize - kSettingsAt);
  const GAME_CRoomBlock& room = session.room;
  std::memcpy(reply + kSettingsAt, &room.settings, sizeof room.settings);
  const uint8_t counts[4] = {room.memberCount, room.playerSeats, room.spectatorSeats, room.flagByte};
  std::memcpy(reply + kCountsAt, counts, sizeof counts);
  const uint8_t mode[4] = {room.teamMode, room.counter, room.spare[0], room.spare[1]};
  std::memcpy(reply + kModeAt, mode, sizeof mode);
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    GAME_CMemberProfile profile = room.members[i].profile;
    // Works on a copy so the session's own profile keeps its last byte while the sent one ends in
    // zero.
    profile.block[sizeof profile.block - 1] = 0;
    std::memcpy(reply + GAME_kJoinReplyProfilesAt + sizeof profile * i, &profile, sizeof profile);
    std::memcpy(reply + GAME_kJoinReplyStatesAt + sizeof(GAME_CMemberState) * i, &room.members[i].st,
                sizeof(GAME_CMemberState));
  }
  std::memcpy(reply + kMatchAt, &session.match.settings, sizeof session.match.settings);
  std::memcpy(reply + kChoiceAt, &session.match.choice, sizeof session.match.choice);
}

// Fills out as it goes, so after a non-null return out is partly written and must not be used.
const char* GAME_ReadJoinReplyRoom(const uint8_t reply[GAME_kJoinAcceptedSize], GAME_CJoinReplyRoom* out) {
  std::memcpy(&out->settings, reply + kSettingsAt, sizeof out->settings);
  out->memberCount = reply[kCountsAt], out->playerSeats = reply[kCountsAt + 1];
  out->spectatorSeats = reply[kCountsAt + 2], out->flagByte = reply[kCountsAt + 3];
  out->teamMode = reply[kModeAt], out->counter = reply[kModeAt + 1];
  // With memberCount 4, playerSeats 5 is refused; bounding memberCount by six first bounds both
  // seat counts too.
  if (out->memberCount > GAME_CNetworkSession::kMembers || out->playerSeats > out->memberCount ||
      out->spectatorSeats > out->memberCount)
    return "join reply with member counts above the room's six";
  if (out->teamMode > kLastTeamMode || out->counter > kLastCounter) return "join reply with an unknown room mode";
  if (const char* bad = GAME_CheckRoomFlagByte(out->flagByte)) return bad;
  std::memcpy(out->profiles, reply + GAME_kJoinReplyProfilesAt, sizeof out->profiles);
  std::memcpy(out->states, reply + GAME_kJoinReplyStatesAt, sizeof out->states);
  if (const char* bad = GAME_CheckMemberStates(out->states)) return bad;
  if (const char* bad = GAME_CheckRoomRules(out->settings)) return bad;
  std::memcpy(&out->match, reply + kMatchAt, sizeof out->match);
  std::memcpy(&out->choice, reply + kChoiceAt, sizeof out->choice);
  if (const char* bad = GAME_CheckMatchSettings(out->match)) return bad;
  return GAME_CheckCharChoice(out->choice);
}
