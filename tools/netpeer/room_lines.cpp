/*
 * Formats the session's current room as text and changes nothing in it. RoomLines puts the own
 * user and the room first, then the present members in the order of the room's table. Numeric
 * states go through lookups that fall back to a neutral word, so an unlisted value still gives a
 * line.
 */
#include "tools/netpeer/room_lines.h"

#include <cstdio>

#include "game/online/network_session.h"

namespace {

// The host test comes first, so a host that also watches shows as "host". Null stands for having
// no own record.
const char* RoleOf(const GAME_CMemberRecord* m) {
  if (!m) return "none";
  if (m->Has(GAME_CMemberState::kHost)) return "host";
  if (m->Has(GAME_CMemberState::kWatcher)) return "watcher";
  return "member";
}

const char* PhaseOf(uint16_t state) {
  switch (state) {
    case kMemberIdle: return "idle";
    case kMemberCharacterSelect: return "character select";
    case kMemberStageSelect: return "stage select";
    case kMemberTeamOrder: return "team order";
    case kMemberTeamSet: return "team set";
    case kMemberTeamNext: return "team next";
    case kMemberTeamInfo: return "team info";
    case kMemberBattleWait: return "battle wait";
    case kMemberWatchWait: return "watch wait";
    case kMemberBattleStart: return "battle start";
    case kMemberInBattle: return "in battle";
    case kMemberLeavingBattle: return "leaving battle";
    case kMemberBackInRoom: return "back in room";
    case kMemberTeamMatchDone: return "team match done";
    default: return "-";
  }
}

const char* RoomStateOf(uint32_t state) {
  switch (state) {
    case GAME_CRoomBlock::kEntering: return "entering";
    case GAME_CRoomBlock::kInRoom: return "in room";
    case GAME_CRoomBlock::kClosing: return "closing";
    default: return "no room";
  }
}

// A member name field is not terminated when it fills its 20 bytes.
std::string NameOf(const GAME_CMemberRecord& m) {
  const char* name = m.profile.name;
  size_t n = 0;
  while (n < sizeof m.profile.name && name[n]) ++n;
  // Built from a pointer and a length, so a name that fills its field is not read past its end.
  return std::string(name, n);
}

std::string MemberLine(const GAME_CNetworkSession& s, const GAME_CMemberRecord& m) {
  const uint8_t readyBit[2] = {GAME_CRoomBlock::kSide0Ready, GAME_CRoomBlock::kSide1Ready};
  // IsFighter is tested first, so FighterSide picks a ready bit only for a fighter; others never
  // show as ready.
  const bool ready = m.IsFighter() && (s.room.flagByte & readyBit[m.FighterSide()]);
  char seat[16] = "-";
  if (m.seat != GAME_CMemberRecord::kNoSeat) std::snprintf(seat, sizeof seat, "%u", m.seat);
  char side[16] = "";
  if (m.IsFighter()) std::snprintf(side, sizeof side, "side %d", m.FighterSide());
  char line[128];
  // The widths keep the columns aligned. With a seat of one or two digits, a line marked READY is
  // 68 characters long, within the 78 that PeerScreen keeps; a longer phase or role word would use
  // up that room.
  std::snprintf(line, sizeof line, "%c seat %-2s %-20s %-7s %-6s %-16s %s", int(m.index) == s.room.self ? '>' : ' ',
                seat, NameOf(m).c_str(), RoleOf(&m), side, PhaseOf(m.st.state), ready ? "READY" : "");
  return line;
}

}  // namespace

std::vector<std::string> RoomLines(const std::string& user) {
  const GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  const GAME_CMemberRecord* self = s.Self();
  std::vector<std::string> lines;
  lines.push_back("user " + user + "  role " + RoleOf(self));
  char room[160];
  // The precision stops reading the room name after 20 characters. Without an own record the phase
  // is "-", just as the role above is "none".
  std::snprintf(room, sizeof room, "room %.20s  %s  phase %s%s", s.room.settings.name, RoomStateOf(s.room.state),
                self ? PhaseOf(self->st.state) : "-", s.IsMatchLocked() ? "  LOCKED" : "");
  lines.push_back(room);
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent()) lines.push_back(MemberLine(s, m));
  return lines;
}
