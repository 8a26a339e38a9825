/*
 * Turns the session's room into a message and a received message back into checked parts. One
 * table drives both directions: it gives each type its exact size and the offsets of its optional
 * parts, so writer and reader agree as long as the table fits the structs. Every type starts with
 * the same 400 bytes of room head, profiles and member states. The reader settles type and size
 * before it copies by the table's offsets, then checks the parts it copied, and the session is
 * left alone.
 */
#include "game/online/net_room_snapshot.h"

#include <bit>
#include <cstring>

#include "game/online/network_mode.h"
#include "game/online/room_record_bounds.h"

static_assert(std::endian::native == std::endian::little, "the session's parts are copied as little-endian bytes");

namespace {

// Six profiles lie between 16 and 304, 48 bytes each, and six states between 304 and 400, 16 bytes
// each. A change in either struct's size breaks these offsets and the whole table below.
constexpr uint32_t kProfilesAt = 16;
constexpr uint32_t kStatesAt = 304;
constexpr int kMembers = GAME_CNetworkSession::kMembers;
constexpr uint8_t kUnsetIndex = 255;

// Columns are type, size, choice, settings, entries and team. The same part sits at different
// offsets in different types: the entries are at 414 in kNetRoomChoices, right after the choice at
// 400, but at 504 in kNetOrderTeamOrder, after the settings at 416. Bytes between parts belong to
// none and go out as 0.
constexpr GAME_CSnapshotLayout kLayouts[] = {
    {kNetRoomState, 400, -1, -1, -1, -1},          {kNetRoomChoices, 480, 400, -1, 414, -1},
    {kNetRoomStage, 568, 488, 400, 502, -1},       {kNetRoomTeamOrder, 568, 488, 400, 502, -1},
    {kNetRoomTeamSet, 624, 488, 400, 502, 568},    {kNetRoomTeamInfo, 624, 488, 400, 502, 568},
    {kNetRoomBattle, 504, 488, 400, -1, -1},       {kNetOrderSelect, 400, -1, -1, -1, -1},
    {kNetOrderStage, 480, 400, -1, 414, -1},       {kNetOrderTeamOrder, 576, 400, 416, 504, -1},
    {kNetOrderTeamSet, 576, 400, 416, 504, -1},    {kNetOrderTeamNext, 632, 400, 416, 504, 572},
    {kNetOrderBattleWait, 560, 488, 400, -1, 504},
};

uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

bool IndexOrNone(uint8_t n) { return n < kMembers || n == kUnsetIndex; }

const char* CheckTeam(const uint8_t* bytes) {
  // The bytes are copied into a real struct because the message gives no alignment. Whatever the
  // struct holds past kSentBytes stays zero from the initialiser.
  GAME_CTeamSection team{};
  std::memcpy(&team, bytes, GAME_CTeamSection::kSentBytes);
  // The comparison is unsigned, so a value that would be negative as a signed number is refused as
  // well.
  for (uint32_t value : team.values)
    if (value > uint32_t(GAME_CNetworkModeWork::kHealthFull)) return "carried health above full";
  // A team that fought all five matches has moved on to position 6.
  for (uint8_t position : team.orderPosition)
    if (position > GAME_CTeamSection::kMatches + 1) return "team order position out of range";
  for (uint8_t member : team.deciderMember)
    if (!IndexOrNone(member)) return "decider member index out of range";
  for (const GAME_CTeamSection::Match& m : team.matches)
    if (!IndexOrNone(m.member[0]) || !IndexOrNone(m.member[1])) return "match list member index out of range";
  return nullptr;
}

}  // namespace

const GAME_CSnapshotLayout* GAME_GetSnapshotLayout(uint32_t type) {
  for (const GAME_CSnapshotLayout& layout : kLayouts)
    if (layout.type == type) return &layout;
  return nullptr;
}

// Several member states share one type, as they need the same parts. A state without a case falls
// back to the plain 400-byte room, and the order types do not come from here.
uint16_t GAME_RoomStateTypeOf(uint16_t hostState) {
  switch (hostState) {
    case kMemberCharacterSelect:
      return kNetRoomChoices;
    case kMemberStageSelect:
    case kMemberBattleWait:
    case kMemberBattleStart:
      return kNetRoomStage;
    case kMemberTeamOrder:
      return kNetRoomTeamOrder;
    case kMemberTeamSet:
    case kMemberTeamNext:
    case kMemberTeamMatchDone:
      return kNetRoomTeamSet;
    case kMemberTeamInfo:
      return kNetRoomTeamInfo;
    case kMemberInBattle:
      return kNetRoomBattle;
    default:
      return kNetRoomState;
  }
}

uint32_t GAME_WriteRoomSnapshot(const GAME_CNetworkSession& session, uint16_t type, uint8_t* out) {
  const GAME_CSnapshotLayout* layout = GAME_GetSnapshotLayout(type);
  if (!layout) return 0;
  // Clearing the whole message first gives the gaps between parts, the parts' padding places and
  // the probe byte at 12 a fixed value of 0.
  std::memset(out, 0, layout->size);
  out[0] = uint8_t(layout->size), out[1] = uint8_t(layout->size >> 8);
  out[2] = uint8_t(type), out[3] = uint8_t(type >> 8);
  Put32(out + 4, session.room.memberCount);
  Put32(out + 8, session.room.teamMode);
  out[GAME_CRoomSnapshot::kFlagByteAt] = session.room.flagByte;
  // Tells the receiver that the byte before is a real flag byte, since 0 is also a possible value
  // of it.
  out[GAME_CRoomSnapshot::kFlagByteCarriedAt] = 1;
  for (int i = 0; i < kMembers; ++i) {
    // A copy is changed because the session is const. Zeroing the block's last byte makes sure a
    // text running to its end is terminated on the wire.
    GAME_CMemberProfile profile = session.room.members[i].profile;
    profile.block[sizeof profile.block - 1] = 0;
    std::memcpy(out + kProfilesAt + sizeof profile * i, &profile, sizeof profile);
    std::memcpy(out + kStatesAt + sizeof(GAME_CMemberState) * i, &session.room.members[i].st, sizeof(GAME_CMemberState));
  }
  const GAME_CMatchBlock& match = session.match;
  if (layout->choice >= 0) std::memcpy(out + layout->choice, &match.choice, sizeof match.choice);
  if (layout->settings >= 0) std::memcpy(out + layout->settings, &match.settings, sizeof match.settings);
  if (layout->entries >= 0) std::memcpy(out + layout->entries, match.entries, sizeof match.entries);
  if (layout->team >= 0) std::memcpy(out + layout->team, &match.team, GAME_CTeamSection::kSentBytes);
  return layout->size;
}

const char* GAME_ReadRoomSnapshot(const uint8_t* message, uint32_t size, GAME_CRoomSnapshot* out) {
  if (size < GAME_CRoomSnapshot::kBaseSize) return "snapshot shorter than a room";
  const uint32_t type = VX_NetMessageType(message);
  const GAME_CSnapshotLayout* layout = GAME_GetSnapshotLayout(type);
  if (!layout) return "not a snapshot type";
  // Both the received size and the size in the head must equal the table's. Past this line each
  // offset in the layout lies inside the message, so the copies below need no length tests of
  // their own.
  if (size != layout->size || VX_NetMessageSize(message) != size) return "snapshot of a bad size for its type";
  out->type = uint16_t(type);
  out->memberCount = Get32(message + 4);
  out->teamMode = Get32(message + 8);
  out->probe = message[GAME_CRoomSnapshot::kProbeAt] != 0;
  out->hasFlagByte = message[GAME_CRoomSnapshot::kFlagByteCarriedAt] != 0;
  out->flagByte = message[GAME_CRoomSnapshot::kFlagByteAt];
  // Without the mark the byte means nothing and is left unchecked; a caller must look at
  // hasFlagByte before using it.
  if (out->hasFlagByte)
    if (const char* bad = GAME_CheckRoomFlagByte(out->flagByte)) return bad;
  if (out->memberCount > uint32_t(kMembers)) return "member count above six";
  if (out->teamMode > 2) return "unknown team mode";
  std::memcpy(out->profiles, message + kProfilesAt, sizeof out->profiles);
  std::memcpy(out->states, message + kStatesAt, sizeof out->states);
  if (const char* bad = GAME_CheckMemberStates(out->states)) return bad;
  // These flags tell which parts below were filled. A part whose flag is false keeps whatever out
  // held before.
  out->hasChoice = layout->choice >= 0;
  out->hasSettings = layout->settings >= 0;
  out->hasEntries = layout->entries >= 0;
  out->hasTeam = layout->team >= 0;
  if (out->hasChoice) {
    std::memcpy(&out->choice, message + layout->choice, sizeof out->choice);
    if (const char* bad = GAME_CheckCharChoice(out->choice)) return bad;
  }
  if (out->hasSettings) {
    std::memcpy(&out->settings, message + layout->settings, sizeof out->settings);
    if (const char* bad = GAME_CheckMatchSettings(out->settings)) return bad;
  }
  if (out->hasEntries) {
    std::memcpy(out->entries, message + layout->entries, sizeof out->entries);
    if (const char* bad = GAME_CheckMemberEntries(out->entries)) return bad;
  }
  if (out->hasTeam) {
    // The team part is handed on as raw bytes, already checked by CheckTeam, not as a
    // GAME_CTeamSection.
    std::memcpy(out->team, message + layout->team, sizeof out->team);
    if (const char* reason = CheckTeam(out->team)) return reason;
  }
  return nullptr;
}
