/*
 * Turns the shared network session into plain numbers and names for the selection screen, and
 * carries that screen's steps and picks back. Room queries read the session afresh on each call
 * and keep no copy here, so an answer can change between two calls. Queries on a side's choice
 * share one lookup that yields null when there is nothing to read, while own-member queries start
 * from Self(), which may be null. GAME_SyncRoomStep is where the local member's state is moved on;
 * the two team senders build a message and hand it to room::ToHost.
 */
#include "game/online/char_select_link.h"

#include <cstring>

#include "game/online/network_mode.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"
#include "host/online/platform.h"

using room::Message;
using room::Session;

namespace {

// Folds "no room" and "side is not 0 or 1" into one null, so callers need a single test before
// reading the record.
const GAME_CCharChoice::Side* SideRecord(int side) {
  GAME_CNetworkSession& s = Session();
  return s.IsInRoom() && (side == 0 || side == 1) ? &s.match.choice.side[side] : nullptr;
}

// The scan is bounded by the field's size because the profile name may fill it without a
// terminator. A null member gives an empty string. The terminator lands at name[n], so the profile
// field must not exceed 20 bytes.
void CopyMemberName(const GAME_CMemberRecord* m, char (&name)[21]) {
  size_t n = 0;
  if (m)
    while (n < sizeof m->profile.name && m->profile.name[n]) ++n;
  if (n) std::memcpy(name, m->profile.name, n);
  name[n] = 0;
}

}  // namespace

int GAME_GetSideMemberName(int side, char (&name)[21]) {
  GAME_CNetworkSession& s = Session();
  const int n = s.IsInRoom() && (side == 0 || side == 1) ? s.room.fighter[side] : -1;
  const GAME_CMemberRecord* m = n >= 0 && n < 6 && s.room.members[n].IsPresent() ? &s.room.members[n] : nullptr;
  CopyMemberName(m, name);
  // Compares addresses, so it relies on Self() pointing into the same members array. Testing m
  // first keeps two nulls from counting as a match.
  return m && m == s.Self() ? 1 : 0;
}

void GAME_GetLocalMemberName(char (&name)[21]) { CopyMemberName(Session().Self(), name); }

int GAME_GetRoomMemberView(int index, GAME_CRoomMemberView& out) {
  const GAME_CNetworkSession& s = Session();
  if (!s.IsInRoom() || index < 0 || index >= 6 || !s.room.members[index].IsPresent()) return 0;
  const GAME_CMemberRecord& m = s.room.members[index];
  const GAME_CMemberEntry& e = s.match.entries[index];
  out.team = m.st.teamChoice == 2 || m.st.teamChoice == 3 ? m.st.teamChoice : 1;
  CopyMemberName(&m, out.name);
  // An unfixed entry reads as -1 whatever its character byte holds, and so does a fixed one
  // outside 0 to 18.
  out.fighter = e.fixed && e.character < 19 ? e.character : -1;
  out.order = e.orderPosition;
  out.message = m.st.signal;
  return 1;
}

int32_t GAME_GetLocalRating(int fighter) {
  const GAME_CPlayerProfile* own = Session().OwnProfileBlock();
  // Values outside 0 to 18, such as -1, fall through to the best rating; the value written to
  // `best` is dropped.
  if (fighter >= 0 && fighter < 19) return own->GetCharacterPSR(fighter);
  int best = 0;
  return own->GetBestCharacterPSR(&best);
}

int GAME_GetNetworkModeWord() {
  using W = GAME_CNetworkModeWork;
  const uint32_t step = GAME_GetNetworkModeWork()->stepId;
  // Tested before the room, so an ended mode answers 0 even if the session still counts as in a
  // room.
  if (step == W::kNone || step == W::kTaskEnd || step == W::kTaskEndToMainMenu) return 0;
  return Session().IsInRoom() ? 3 : 1;
}

int GAME_RoomHasRule(uint16_t rule) {
  const GAME_CNetworkSession& s = Session();
  // With several bits in `rule`, one match is enough.
  return s.IsInRoom() && (s.room.settings.roomFlags & rule) ? 1 : 0;
}

int GAME_IsPlatformOverlayAllowed() { return host::online::IsOverlayEnabled() ? 1 : 0; }

int GAME_IsTeamBattleSession() { return GAME_RoomHasRule(GAME_kRuleTeamBattle) && Session().room.teamMode != 0 ? 1 : 0; }

int GAME_GetTeamRole() { return Session().OwnTeam(); }

int GAME_IsRoomHostMember() { return GAME_IsTeamBattleSession() && room::SelfIsHost() ? 1 : 0; }

int GAME_CountTeamMembers() {
  const GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  if (!self) return 0;
  int n = 0;
  for (const GAME_CMemberRecord& m : s.room.members) n += m.IsPresent() && m.st.teamChoice == self->st.teamChoice;
  return n;
}

uint8_t GAME_GetOwnTeamByte() {
  const GAME_CMemberRecord* self = Session().Self();
  return self && (self->st.teamChoice == 2 || self->st.teamChoice == 3) ? self->st.teamChoice : 1;
}

uint8_t GAME_GetOwnOrderByte() {
  const GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  return self ? s.match.entries[self->index].orderPosition : GAME_kOrderOpen;
}

int GAME_IsRemoteConfirmed(int side) {
  const GAME_CCharChoice::Side* r = SideRecord(side);
  return r && r->fixed ? 1 : 0;
}

int GAME_GetRemoteFighter(int side) {
  const GAME_CCharChoice::Side* r = SideRecord(side);
  return r ? r->character : 0;
}

int GAME_GetRemoteAlternate(int side) {
  const GAME_CCharChoice::Side* r = SideRecord(side);
  return r && r->option ? 1 : 0;
}

int GAME_GetRemoteEasyFlag(int side) {
  const GAME_CCharChoice::Side* r = SideRecord(side);
  if (!r) return 0;
  // A preview stores the flag as it came; a fixed choice keeps it in bit 1 of its flags.
  return (r->fixed ? r->optionFlags & 2 : r->optionFlags) ? 1 : 0;
}

int GAME_GetRemoteStage() { return Session().IsInRoom() ? Session().match.settings.stage1 : GAME_kStageAutoBit; }
int GAME_GetRemoteMusic() { return Session().IsInRoom() ? Session().match.settings.stage2 : GAME_kStageAutoBit; }
int GAME_IsRemoteStageConfirmed() { return Session().IsInRoom() && Session().IsSettingsFixed() ? 1 : 0; }

int GAME_SyncRoomStep(uint16_t step) {
  GAME_CNetworkSession& s = Session();
  const GAME_CMemberRecord* self = s.Self();
  if (!self) return 0;
  // Standing at the step already short-circuits, so polling again does not call SetOwnState a
  // second time.
  return self->st.state == step || s.SetOwnState(step) ? 1 : 0;
}

int GAME_IsRoomAtStageStep() {
  const GAME_CMemberRecord* self = Session().Self();
  // Must come first: from step 9, the stage-select attempt below would ask for a move back to 3.
  if (self && self->st.state == kMemberBattleWait) return 1;
  return GAME_SyncRoomStep(kMemberStageSelect) || GAME_SyncRoomStep(kMemberBattleWait);
}

int GAME_IsRoomAtStartStep() { return GAME_SyncRoomStep(kMemberBattleWait); }
int GAME_IsRoomAtTeamOrderStep() { return GAME_SyncRoomStep(kMemberTeamOrder); }
int GAME_IsRoomAtTeamOrderEndStep() { return GAME_SyncRoomStep(kMemberTeamSet); }

int GAME_SendTeamSelection(uint8_t slot, uint8_t fighter, uint8_t colour, uint8_t alternate, uint32_t,
                           uint8_t saveByte, uint8_t easy) {
  const GAME_CMemberRecord* self = Session().Self();
  if (!self) return 0;
  // Bytes 0 to 3 are the message head, so the payload starts at 4. The 12 bytes are the size
  // GAME_CheckMessageSize demands for type 0x1F.
  Message<12> m(kNetTeamEntry);
  m[4] = slot, m[5] = fighter, m[6] = colour, m[7] = alternate;
  m[8] = GAME_ChoiceOptionFlags(easy);
  m[9] = saveByte;
  m[10] = uint8_t(self->index);
  return room::ToHost(m, true);
}

int GAME_SendTeamOrder(uint8_t team, uint8_t order) {
  const GAME_CMemberRecord* self = Session().Self();
  // The self test is needed as well, because GAME_GetOwnOrderByte also answers open when there is
  // no local member.
  if (!self || GAME_GetOwnOrderByte() != GAME_kOrderOpen) return 0;
  Message<8> m(kNetTeamOrderPick);
  m[4] = team, m[5] = order, m[6] = uint8_t(self->index);
  return room::ToHost(m, true);
}
