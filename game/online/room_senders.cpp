// What this machine asks of its host, and the phase changes of the own record.
#include "game/framework/shared_services.h"
#include "game/online/room_internal.h"
#include "game/online/room_membership.h"

using namespace room;

namespace {

// Fills the side byte of a step-down from a member who is no fighter, apart from the real sides 0
// and 1.
constexpr uint8_t kNotFighting = 255;
constexpr int kParam304 = 304;

// Tells whether every other member that counts has reached state n. Watchers don't count, nor do
// members with a waiting mark in a team room. With nobody left to count the answer is true, so a
// host alone is not held up.
bool OthersIn(const GAME_CNetworkSession& s, uint16_t n) {
  for (const GAME_CMemberRecord& m : s.room.members) {
    if (!m.IsPresent() || m.index == s.room.self || m.Has(GAME_CMemberState::kWatcher)) continue;
    if (s.IsTeamRoom() && m.st.waitingMark) continue;
    if (m.st.state != n) return false;
  }
  return true;
}

}  // namespace

int GAME_CNetworkSession::SetOwnState(uint16_t n) {
  GAME_CMemberRecord* self = Self();
  if (!self) return 0;
  // The host and the members move by opposite rules. The host follows, changing only once the
  // others are in n; a member changes only when n is the state requested of it.
  if (self->Has(GAME_CMemberState::kHost) ? !OthersIn(*this, n) : self->requestedState != n) return 0;
  self->st.state = n;
  // The request is used up by the change, so a second call for the same state returns 0. Callers
  // that may repeat must first test whether they are already there, as Enter does.
  self->requestedState = 0;
  return 1;
}

int GAME_CNetworkSession::EnterBattleWait() {
  const GAME_CMemberRecord* self = Self();
  // Without this test a repeated call could fail, because the request that allowed the first
  // change has been cleared.
  if (self && (self->st.state == kMemberBattleWait || self->st.state == kMemberStageSelect)) return 1;
  // Stage select is tried first; battle wait is tried only when that change is refused.
  return SetOwnState(kMemberStageSelect) || SetOwnState(kMemberBattleWait) ? 1 : 0;
}

namespace {

// Safe to call repeatedly: being in state n already counts as success, and no change is attempted.
int Enter(GAME_CNetworkSession& s, uint16_t n) {
  const GAME_CMemberRecord* self = s.Self();
  return (self && self->st.state == n) || s.SetOwnState(n) ? 1 : 0;
}

}  // namespace

int GAME_CNetworkSession::EnterState9() { return Enter(*this, kMemberBattleWait); }
int GAME_CNetworkSession::EnterState4() { return Enter(*this, kMemberTeamOrder); }
int GAME_CNetworkSession::EnterState5() { return Enter(*this, kMemberTeamSet); }

int GAME_SendStepDown() {
  const GAME_CMemberRecord* self = Session().Self();
  if (!self) return 0;
  Message<6> m(kNetStepDown);
  m[4] = self->IsFighter() ? uint8_t(self->FighterSide()) : kNotFighting;
  return ToHost(m, false);
}

int GAME_SendReadyRequest(int cancel) {
  const GAME_CMemberRecord* self = Session().Self();
  if (!self || !self->IsFighter()) return 0;
  Message<6> m(kNetReady);
  m[4] = uint8_t(self->FighterSide());
  m[5] = cancel ? 1 : 0;
  // Repeated until the host's character-select order answers it (or the next request
  // replaces it): one lost ready, or one the host ignored while a member was not yet
  // back in the room, would otherwise leave the room waiting for ever.
  return ToHost(m, true);
}

int GAME_SendSideOption(int value) {
  const GAME_CMemberRecord* self = Session().Self();
  if (!self || !self->IsFighter()) return 0;
  Message<6> m(kNetSideOption);
  // Only the value travels, reduced to 0 or 1; the message names no side.
  m[4] = value ? 1 : 0;
  return ToHost(m, false);
}

int GAME_SendSignal(uint8_t value) {
  Message<6> m(kNetSignal);
  m[4] = value;
  return ToHost(m, false);
}

int GAME_SendSelectionPreview(uint8_t slot, uint8_t fighter, uint8_t alternate, uint8_t easy) {
  Message<8> m(kNetCharPreview);
  // Byte 7 holds the easy value as given, whereas in the final choice byte 7 is the alternate and
  // easy becomes a flag in byte 8.
  m[4] = slot, m[5] = fighter, m[6] = alternate, m[7] = easy;
  return ToHost(m, false);
}

// Bit 0 comes from the global parameter, bit 1 from easy: both set give 3, easy alone gives 2.
// These are the two bits GAME_CheckFighterPick accepts.
uint8_t GAME_ChoiceOptionFlags(uint8_t easy) {
  return uint8_t((GetGlobalParam(kParam304) != 0 ? 1 : 0) | (easy ? 2 : 0));
}

// The unnamed fifth argument is not sent. The final choice passes true to ToHost, as the ready
// request does, while the preview passes false.
int GAME_SendSelection(uint8_t slot, uint8_t fighter, uint8_t colour, uint8_t alternate, uint32_t,
                       uint8_t saveByte, uint8_t easy) {
  Message<10> m(kNetCharChoice);
  m[4] = slot, m[5] = fighter, m[6] = colour, m[7] = alternate;
  m[8] = GAME_ChoiceOptionFlags(easy);
  m[9] = saveByte;
  return ToHost(m, true);
}

int GAME_SendStagePreview(uint16_t stage, uint16_t music) {
  Message<8> m(kNetStagePreview);
  // Each word takes two bytes, the stage at 4 and the music at 6, which fills the 8-byte message.
  // The final stage choice below has the same layout.
  m.Put16(4, stage), m.Put16(6, music);
  return ToHost(m, false);
}

int GAME_SendStageChoice(uint16_t stage, uint16_t music) {
  Message<8> m(kNetStageChoice);
  m.Put16(4, stage), m.Put16(6, music);
  return ToHost(m, true);
}
