/*
 * Carries out the layout script's commands for the team-battle screen and updates the objects they
 * make. Execute turns an opcode into a TB command; the child commands test the state of the
 * series, create a layout entry and store its kind, team and row or match in the object's words.
 * UpdateKind later reads those words for the current object, and several kinds then add a further
 * child whose name depends on the recorded result or the distance between two rows. The match data
 * comes from the network session's team section, while resultsVisible and finalShown, set by
 * commands, hold back the result changes until the script asks for them.
 */
#include "game/ui/team_btl_info_set.h"

#include <cstdio>

#include "game/framework/sound_routing.h"
#include "game/online/network_session.h"
#include "game/online/team_battle.h"
#include "game/ui/etc_manager.h"

namespace {

using T = TeamBtlInfo_CBase;

const GAME_CTeamSection& TeamSection() { return GAME_GetNetworkSession()->match.team; }
// A decider is pending from the moment it is set until it is settled; DeciderInPlay covers both
// stages.
bool DeciderPending() { return TeamSection().decider && !TeamSection().deciderSettled; }
bool DeciderSettled() { return TeamSection().decider && TeamSection().deciderSettled; }
bool DeciderInPlay() { return TeamSection().decider != 0; }
bool NextMatchExists() { return GAME_TeamBattle_AdvanceMatch() != 0; }
// Looks at team 0 of entry 0 only, so it relies on the first match being recorded there.
bool AnyMatchPlayed() { return TeamSection().matches[0].result[0] != kTeamUnplayed; }
// Screen teams are 0 and 1; the bookkeeping numbers them 2 and 3.
int TeamChoiceOf(uint32_t team) { return team ? kTeam2 : kTeam1; }
// LastPlayedMatch gives -1 while the current match is 0, so its result has to pass this test
// before it indexes the matches.
bool InMatchList(int32_t match) { return match >= 0 && match < GAME_CTeamSection::kMatches; }

// The order position of member n, 0 for nobody.
int PositionOf(int member) { return member >= 0 && member < GAME_CNetworkSession::kMembers ? GAME_GetTeamMemberByte(member) : 0; }

// The entry of the last match played: the decider's once it is settled.
int LastPlayedMatch() { return DeciderSettled() ? 2 : GAME_TeamBattle_CurrentMatch() - 1; }

// Every value other than won and draw reads as "Lose", which is why UpdateMark turns unplayed
// entries away first.
const char* ResultWord(uint8_t result) { return result == kTeamWon ? "Win" : result == kTeamDraw ? "Draw" : "Lose"; }

// The bound keeps the index inside the three tints; a value above 2 gives opaque white.
uint32_t ResultColour(uint8_t result) { return result <= kTeamDraw ? T::kResultColours[result] : 0xFFFFFFFFu; }

}  // namespace

// Rows count from 0 but order bytes from 1: row 2 is the present member of the team whose byte is
// 3.
int TeamBtlInfo_CBase::MemberAtRow(uint32_t team, int32_t row) {
  const GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  for (const GAME_CMemberRecord& m : s.room.members)
    if (m.IsPresent() && m.st.teamChoice == TeamChoiceOf(team) && GAME_GetTeamMemberByte(m.index) == row + 1)
      return m.index;
  return -1;
}

// The command list expands to one case per command here and to the method declarations in the
// class, so an entry added to it needs a method body as well. Opcodes without a case go on to the
// common set.
int TeamBtlInfo_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/team_btl_info_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

// Gives nullptr for a negative entry or when no object could be made, so callers test the child
// before they write its words. The kind set here selects the branch UpdateKind takes.
GAME_CETCObjParam* TeamBtlInfo_CBase::Child(int32_t entry, int32_t x, int32_t y, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (!child) return nullptr;
  child->kind = kind;
  child->position = {float(x), float(y)};
  return child;
}

// Until this is nonzero, member slots look at the current match instead of the last one played,
// and result lines do not start their ramp.
void TeamBtlInfo_CBase::TBShowResults(int32_t a0) { resultsVisible = uint32_t(a0); }

void TeamBtlInfo_CBase::TBFinalShown(int32_t a0) {
  if (a0 == 0) {
    musicSwitch = finalShown = 0;
    return;
  }
  if (DeciderPending()) {
    const uint32_t cue = 0;
    PlaySoundBank3(&cue, nullptr, nullptr, 0);
  }
  // While another match is to come a nonzero argument leaves both words as they were; only 0
  // clears them at any time.
  if (!NextMatchExists()) musicSwitch = finalShown = uint32_t(a0);
}

void TeamBtlInfo_CBase::TBWaitWhenOver(int32_t a0) {
  if (!NextMatchExists()) Wait(a0);
}

// Before the first match there is no result to look at, so the script runs on without the pause.
void TeamBtlInfo_CBase::TBWaitWhenPlayed(int32_t a0) {
  if (AnyMatchPlayed()) Wait(a0);
}

// a1 names the condition: 0 after a played match, 1 when an ordinary match follows, 2 when the
// series is over. Any other value stays silent.
void TeamBtlInfo_CBase::TBSoundWhen(int32_t a0, int32_t a1) {
  const bool play = (a1 == 0 && AnyMatchPlayed()) || (a1 == 1 && !DeciderInPlay() && NextMatchExists()) ||
                    (a1 == 2 && !NextMatchExists());
  if (play) PlayMenuSound(a0);
}

// The arguments are thousandths per update, and the middle two swap places: a2 drives value 1 and
// a1 value 2. With (50, 0, -20, 0) the deltas are 0.05, -0.02, 0 and 0.
void TeamBtlInfo_CBase::TBTween(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  GAME_CETCObjParam& o = *currentObject;
  o.userFloat[4] = float(a0) / 1000.0f;
  o.userFloat[5] = float(a2) / 1000.0f;
  o.userFloat[6] = float(a1) / 1000.0f;
  o.userFloat[7] = float(a3) / 1000.0f;
  o.userState[kTweening] = 1;
}

void TeamBtlInfo_CBase::TBRenderLayer33() { currentObject->renderLayer = 33; }
void TeamBtlInfo_CBase::TBRenderLayer40() { currentObject->renderLayer = 40; }

void TeamBtlInfo_CBase::TBChildRoot(int32_t a0, int32_t a1, int32_t a2) { Child(a0, a1, a2, kRoot); }

// Mode 1 is made only once the series is over; mode 0 is made at any time, and UpdateKind fades it
// out when no match is left.
void TeamBtlInfo_CBase::TBChildFading(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (a3 == 1 && NextMatchExists()) return;
  if (GAME_CETCObjParam* child = Child(a0, a1, a2, kFading)) child->userInt[kModeWord] = uint32_t(a3);
}

void TeamBtlInfo_CBase::TBChildMemberSlot(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const uint32_t team = a3 ? 1 : 0;
  // Rows past the team's size get no slot: with three members, a4 of 3 or 4 makes nothing.
  if (a4 < 0 || a4 >= GAME_TeamBattle_CountMembers(TeamChoiceOf(team))) return;
  GAME_CETCObjParam* child = Child(a0, a1, a2, kMemberSlot);
  if (!child) return;
  child->userInt[kTeamWord] = team;
  child->userInt[kIndexWord] = uint32_t(a4);
  child->userInt[kExtraWord] = uint32_t(a5);
  // Both words start at 1; UpdateMemberSlot clears them as results come in.
  child->userInt[4] = child->userInt[5] = 1;
}

void TeamBtlInfo_CBase::TBChildResultLine(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  // With a decider in play, entry 2 is left to TBChildDeciderLine, so only entries 0 and 1 get an
  // ordinary line.
  if (!InMatchList(a3) || (DeciderInPlay() && a3 > 1)) return;
  if (GAME_CETCObjParam* child = Child(a0, a1, a2, kResultLine)) child->userInt[kIndexWord] = uint32_t(a3);
}

void TeamBtlInfo_CBase::TBChildNextBattleLine(int32_t a0, int32_t a1, int32_t a2) {
  if (NextMatchExists() && !DeciderInPlay()) Child(a0, a1, a2, kNextBattleLine);
}

void TeamBtlInfo_CBase::TBChildNextMarker(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (!NextMatchExists() || DeciderInPlay()) return;
  const uint32_t team = a3 ? 1 : 0;
  const uint8_t next = GAME_TeamBattle_FindMember(TeamChoiceOf(team));
  // Nobody left to fight for the team: no row to point at.
  if (next == GAME_kNoTeamMember) return;
  const int32_t row = PositionOf(next) - 1;
  // Rows lie 90 pixels apart: the member in position 3 has row 2, so the marker goes 180 pixels
  // below a2.
  GAME_CETCObjParam* child = Child(a0, a1, a2 + int32_t(kRowPixels) * row, kNextMarker);
  if (!child) return;
  child->userInt[kTeamWord] = team;
  child->mirror = team;
}

// The match number in a4 is stored unchecked; UpdateMark tests its range before reading the entry.
void TeamBtlInfo_CBase::TBChildFixedMark(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  GAME_CETCObjParam* child = Child(a0, a1, a2, kFixedMark);
  if (!child) return;
  child->userInt[kTeamWord] = a3 ? 1 : 0;
  child->userInt[kIndexWord] = uint32_t(a4);
}

void TeamBtlInfo_CBase::TBChildAnimatedMark(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  const uint32_t team = a3 ? 1 : 0;
  // Once the decider is settled the mark stays at row 3, 270 pixels below a2, instead of following
  // the fighter's own row.
  int32_t row = 3;
  if (!DeciderSettled()) {
    const int last = LastPlayedMatch();
    if (!InMatchList(last)) return;
    const uint8_t member = TeamSection().matches[last].member[team];
    if (member == GAME_kNoTeamMember) return;
    row = PositionOf(member) - 1;
  }
  GAME_CETCObjParam* child = Child(a0, a1, a2 + int32_t(kRowPixels) * row, kAnimatedMark);
  if (child) child->userInt[kTeamWord] = team;
}

void TeamBtlInfo_CBase::TBChildTeamResult(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if (NextMatchExists()) return;
  if (GAME_CETCObjParam* child = Child(a0, a1, a2, kTeamResult)) child->userInt[kTeamWord] = a3 ? 1 : 0;
}

void TeamBtlInfo_CBase::TBChildReadyFade(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  const uint32_t team = a3 ? 1 : 0;
  if (a4 < 0 || a4 >= GAME_TeamBattle_CountMembers(TeamChoiceOf(team))) return;
  GAME_CETCObjParam* child = Child(a0, a1, a2, kReadyFade);
  if (!child) return;
  child->userInt[kTeamWord] = team;
  child->userInt[kIndexWord] = uint32_t(a4);
}

// a3 chooses the moment: 1 while the decider is pending, 0 once it is settled. A call for the
// other moment makes nothing.
void TeamBtlInfo_CBase::TBChildOnDecider(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  if ((a3 == 1 && DeciderPending()) || (a3 == 0 && DeciderSettled())) CreateChildAt(a0, a1, a2);
}

void TeamBtlInfo_CBase::TBChildDeciderSlot(int32_t a0, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  const uint32_t team = a3 ? 1 : 0;
  int32_t row;
  // While the decider is pending the slot takes the chosen member's row; once settled it takes -1,
  // which survives the unsigned word because readers cast it back to int32_t.
  if (a5 == 1 && DeciderPending())
    row = PositionOf(TeamSection().deciderMember[team]) - 1;
  else if (a5 == 0 && DeciderSettled())
    row = -1;
  else
    return;
  GAME_CETCObjParam* child = Child(a0, a1, a2, kMemberSlot);
  if (!child) return;
  child->userInt[kTeamWord] = team;
  child->userInt[kIndexWord] = uint32_t(row);
  child->userInt[kExtraWord] = uint32_t(a4);
  child->userInt[4] = child->userInt[5] = 1;
}

void TeamBtlInfo_CBase::TBChildExtraMatch(int32_t a0, int32_t a1, int32_t a2) {
  if (DeciderPending()) Child(a0, a1, a2, kExtraMatch);
}

void TeamBtlInfo_CBase::TBChildDeciderLine(int32_t a0, int32_t a1, int32_t a2) {
  if (!DeciderSettled()) return;
  if (GAME_CETCObjParam* child = Child(a0, a1, a2, kResultLine)) child->userInt[kIndexWord] = 2;
}

void TeamBtlInfo_CBase::UpdateKind() {
  GAME_CETCObjParam& o = *currentObject;
  switch (o.kind) {
    case kRoot:
      if (GAME_TeamBattle_AllMembersReady()) o.userState[kDone] = 1;
      break;
    case kFading:
      // Repeating this on later frames changes nothing, since it sets the same speed again.
      if (!o.userInt[kModeWord] && !NextMatchExists()) o.alphaVelocity = -kFadeStep;
      break;
    case kMemberSlot:
      UpdateMemberSlot();
      break;
    case kResultLine:
      UpdateResultLine();
      break;
    case kNextBattleLine:
      UpdateNextBattleLine();
      break;
    case kFixedMark:
      UpdateMark(false);
      break;
    case kAnimatedMark:
      UpdateMark(true);
      break;
    case kTeamResult:
      UpdateTeamResult();
      break;
    case kReadyFade:
      UpdateReadyFade();
      break;
    default:
      break;
  }
  // Runs for every kind, also those without a branch above, so TBTween works on any object of the
  // screen.
  Tween();
}

// Adds each delta once per call with no end value: a delta of 0.05 has added 1.0 after 20 calls.
void TeamBtlInfo_CBase::Tween() {
  GAME_CETCObjParam& o = *currentObject;
  for (int v = 0; v < 4; ++v) o.userFloat[v] += o.userFloat[4 + v];
}

void TeamBtlInfo_CBase::UpdateMemberSlot() {
  GAME_CETCObjParam& o = *currentObject;
  const uint32_t team = o.userInt[kTeamWord];
  const int32_t match = resultsVisible ? LastPlayedMatch() : GAME_TeamBattle_CurrentMatch();
  if (!o.userState[kApplied] && InMatchList(match)) {
    const GAME_CTeamSection::Match& m = TeamSection().matches[match];
    const int member = MemberAtRow(team, int32_t(o.userInt[kIndexWord]));
    const uint8_t result = m.result[team];
    // A draw counts against both fighters; a win leaves the slot as it is. kApplied then keeps
    // this from running again.
    if (member >= 0 && m.member[team] == member && (result == kTeamLost || result == kTeamDraw)) {
      o.userInt[4] = 0;
      o.userState[kApplied] = 1;
    }
  }
  // At the end word 4 goes to 0 for both teams, but word 5 only for the winning one.
  if (!o.userState[kDone] && finalShown && !NextMatchExists()) {
    o.userInt[4] = 0;
    if (GAME_TeamBattle_GetResult(TeamChoiceOf(team)) == kTeamWon) o.userInt[5] = 0;
    o.userState[kDone] = 1;
  }
}

void TeamBtlInfo_CBase::UpdateResultLine() {
  GAME_CETCObjParam& o = *currentObject;
  const int32_t match = int32_t(o.userInt[kIndexWord]);
  if (!InMatchList(match)) return;
  const GAME_CTeamSection::Match& m = TeamSection().matches[match];
  const bool played = m.result[0] != kTeamUnplayed;
  // An entry nobody has been paired for yet has no rows to join.
  const bool paired = m.member[0] != GAME_kNoTeamMember && m.member[1] != GAME_kNoTeamMember;
  // Tried each frame until both members are known, then done once. Positions 4 and 2 give distance
  // -2: "ResultLine02", 90 pixels down for upper position 2, mirror 0.
  if (!o.userState[kApplied] && paired) {
    o.userState[kApplied] = 1;
    const int p0 = PositionOf(m.member[0]), p1 = PositionOf(m.member[1]);
    const int distance = p1 - p0;
    const int magnitude = distance < 0 ? -distance : distance;
    char name[32];
    std::snprintf(name, sizeof name, "ResultLine%02d", magnitude > 4 ? 4 : magnitude);
    if (GAME_CETCObjParam* line = o.CreateChildByName(name)) {
      const int upper = p0 < p1 ? p0 : p1;
      // The cast keeps the product signed; position 0 would otherwise wrap to a huge offset
      // instead of giving -90.
      line->position.y += float(int32_t(kRowPixels) * (upper - 1));
      line->mirror = distance >= 0 ? 1 : 0;
      o.userInt[6] = line->handle;
      if (played) line->colourFrom = line->colourTo = ResultColour(m.result[0]);
    }
  }
  if (resultsVisible && played) {
    // The line is looked up by handle each frame because it may have been deleted since it was
    // made.
    GAME_CETCObjParam* line = GAME_CETCManager::GetInstance()->FindObjectByHandle(o.userInt[6], o.layer);
    if (line && !line->deleted) {
      line->addColourTo = ResultColour(m.result[0]);
      line->alpha += kResultRamp;
    }
  }
}

void TeamBtlInfo_CBase::UpdateNextBattleLine() {
  GAME_CETCObjParam& o = *currentObject;
  if (o.userState[kDone]) return;
  o.userState[kDone] = 1;
  const int p0 = PositionOf(GAME_TeamBattle_FindMember(kTeam1)), p1 = PositionOf(GAME_TeamBattle_FindMember(kTeam2));
  const int distance = p1 > p0 ? p1 - p0 : p0 - p1;
  char name[32];
  // Positions 2 and 5 give "NextBattleLine03rev"; swapped, they give the same line without "rev".
  std::snprintf(name, sizeof name, "NextBattleLine%02d%s", distance > 4 ? 4 : distance, p1 > p0 ? "rev" : "");
  if (GAME_CETCObjParam* line = o.CreateChildByName(name)) {
    const int upper = p0 < p1 ? p0 : p1;
    line->position.y += float(int32_t(kRowPixels) * (upper - 1));
  }
}

void TeamBtlInfo_CBase::UpdateMark(bool animated) {
  GAME_CETCObjParam& o = *currentObject;
  if (o.userState[kDone]) return;
  // Set before the checks, so a mark whose match is unplayed at its first update stays empty.
  o.userState[kDone] = 1;
  const uint32_t team = o.userInt[kTeamWord];
  const int32_t match = animated ? LastPlayedMatch() : int32_t(o.userInt[kIndexWord]);
  if (!InMatchList(match)) return;
  const uint8_t result = TeamSection().matches[match].result[team];
  if (result == kTeamUnplayed) return;
  char name[40];
  // A drawn match gives team 1 "WinLoseAnimDrawRev" when animated and "WinLoseFixDraw" when fixed;
  // only animated marks have a reversed form.
  std::snprintf(name, sizeof name, "WinLose%s%s%s", animated ? "Anim" : "Fix", ResultWord(result),
                animated && team ? "Rev" : "");
  o.CreateChildByName(name);
}

void TeamBtlInfo_CBase::UpdateTeamResult() {
  GAME_CETCObjParam& o = *currentObject;
  if (o.userState[kDone]) return;
  o.userState[kDone] = 1;
  char name[40];
  const int result = GAME_TeamBattle_GetResult(TeamChoiceOf(o.userInt[kTeamWord]));
  std::snprintf(name, sizeof name, "ResultWinLose%s", ResultWord(uint8_t(result)));
  o.CreateChildByName(name);
}

void TeamBtlInfo_CBase::UpdateReadyFade() {
  GAME_CETCObjParam& o = *currentObject;
  if (o.userState[kDone]) return;
  const int member = MemberAtRow(o.userInt[kTeamWord], int32_t(o.userInt[kIndexWord]));
  const GAME_CNetworkSession& s = *GAME_GetNetworkSession();
  // An empty row leaves kDone unset, so the row is looked up again next frame.
  if (member < 0) return;
  const uint16_t state = s.room.members[member].st.state;
  if (state == 8 || state == 9) {
    o.alphaVelocity = -kFadeStep;
    o.userState[kDone] = 1;
  }
}
