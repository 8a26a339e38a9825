/*
 * Keeps two fighters in lock step by holding a frame until the other side's word for it is there,
 * and feeds relays and watchers the same words. exchange_ has two slots, and StartRoundSync flips
 * to the other one for each new round, so the last round's words survive until the next start.
 * Within a round CheckRemoteInput decides whether to wait or ask, PushLocalInput stores and sends
 * this player's word some frames ahead, GetRemoteInput reads the current frame's words and
 * AdvanceFrame moves on. framePending stops both the push and the advance. The input delay grows
 * when waits become frequent.
 */
#include "game/online/net_sequence.h"

#include <algorithm>
#include <cstring>

#include "engine/core/net_packet_queue.h"

namespace {

// The two top bits of an input word carry marks between the fighters; GetRemoteInput strips them
// before the word is played.
constexpr uint16_t kRaiseBit = 0x8000;
constexpr uint16_t kEaseBit = 0x4000;
constexpr uint32_t kWindow = 40;
// Half a window. With one word pushed per frame, a word pushed at frame 40 under a delay of 19 is
// for frame 59, and 59 % 40 = 19 still falls in the half where side 1 heeds a raise mark.
constexpr uint32_t kMaxDelay = 20;

// A slot's round id while no round has started in it.
constexpr uint8_t kNoRound = 255;

}  // namespace

GAME_CNetSequence::GAME_CNetSequence() { Reset(); }

void GAME_CNetSequence::ResetExchange() {
  std::memset(&exchange_, 0, sizeof exchange_);
  // Zero would be taken for round 0: StartRoundSync would believe that round already running and
  // return early.
  exchange_.roundId[0] = exchange_.roundId[1] = kNoRound;
}

void GAME_CNetSequence::Reset() {
  ResetExchange();
  roundState_ = {};
  role_ = kFighter0;
  host_ = 1;
  holdFlag = framePending = catchUpRequest = roundStateReceived = 0;
  dispatchCount = startWait = batchesSent = linkHeldFrames = 0;
  statusWord = 0;
  busyWord = unhandledMessages = refusedMessages = 0;
  subState = kInitialSubState;
  std::memset(memberNames, 0, sizeof memberNames);
  std::memset(memberIds, 0, sizeof memberIds);
  InstallHandlers();
  loggedState_ = 0;
}

void GAME_CNetSequence::SetRole(Role role, int host) {
  role_ = role;
  host_ = host ? 1 : 0;
}

// Without a record of our own the old role stays. A host who fights gets a fighter role with host_
// set, so the host's sending duties do not depend on the role.
void GAME_CNetSequence::TakeRoleFromRoom() {
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  if (!self) return;
  const int host = self->Has(GAME_CMemberState::kHost);
  if (self->IsFighter())
    SetRole(self->FighterSide() ? kFighter1 : kFighter0, host);
  else
    SetRole(host ? kRelayHost : kSpectator, host);
}

void GAME_CNetSequence::TakeRoundStart(uint8_t roundId, const GAME_CNetRoundState& state) {
  // A round state that arrives again is dropped, so it can't restart the round or overwrite what
  // the first one set.
  if (roundStateReceived) return;
  StartRoundSync(roundId, 1);
  roundState_ = state;
  GAME_CNetRoundStart& start = GAME_GetNetworkSession()->match.roundStart;
  start.roundId = roundId;
  for (int side = 0; side < 2; ++side) {
    start.wins[side] = roundState_.wins[side];
    start.marksLeft[side] = roundState_.marksLeft[side];
    start.marksAvailable[side] = roundState_.marksAvailable[side];
  }
  start.value = roundState_.flags;
  catchUpRequest = 2;
  roundStateReceived = 1;
}

bool GAME_CNetSequence::AcceptsRun(uint8_t roundId, int side, uint16_t count, uint32_t ahead) const {
  const GAME_CNetExchange& e = exchange_;
  const int s = e.slot;
  // Too far ahead: the sender repeats it once the gap has closed.
  return roundId == e.roundId[s] && e.currentFrame <= count && int(count) - int(e.receivedCount[s][side]) < int(ahead);
}

bool GAME_CNetSequence::SkipsFrames(const GAME_CNetInputRun& run, int side) const {
  const GAME_CNetExchange& e = exchange_;
  // The run covers frames count - n to count - 1: a received count moved past the frames
  // below them would play words nobody sent.
  return int(run.count) - int(e.receivedCount[e.slot][side]) > int(run.n);
}

// The request only goes down: mark 0 ends it from any level, mark 1 takes 2 to 1, and a late or
// repeated mark can't raise it again.
void GAME_CNetSequence::LowerCatchUp(uint8_t mark) {
  if (catchUpRequest > 0 && mark == 0)
    catchUpRequest = 0;
  else if (catchUpRequest > 1 && mark == 1)
    catchUpRequest = 1;
}

// Side 0 or 1 asks for that side's words, 2 for the watchers' pairs. Both ask from the current
// frame on, the first one missing when a check calls this.
void GAME_CNetSequence::Request(int side, const GAME_CMemberRecord* to) {
  ++exchange_.consecutiveRequests;
  const GAME_CNetExchange& e = exchange_;
  uint8_t message[GAME_kInputRequestBytes];
  const uint32_t size = side < 2 ? GAME_WriteInputRequest(message, e.currentFrame, uint16_t(side), e.roundId[e.slot])
                                 : GAME_WriteSpectatorRequest(message, e.currentFrame, e.roundId[e.slot]);
  PushToMember(message, size, to);
}

void GAME_CNetSequence::PushToMember(const uint8_t* message, uint32_t size, const GAME_CMemberRecord* to) const {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  const GAME_CMemberRecord* self = GAME_GetNetworkSession()->Self();
  // Sending to nobody or to ourselves is quietly dropped, so callers may pass a Fighter or Host
  // result without testing it.
  if (!size || !to || to == self || !queue) return;
  queue->Push(message, to->address);
}

void GAME_CNetSequence::CheckRemoteInput(int mayRequest) {
  holdFlag = 0;
  // Past the table every word is 0 and nothing waits for it.
  if (exchange_.currentFrame >= GAME_CNetExchange::kFrames) return;
  if (role_ == kFighter0 || role_ == kFighter1)
    CheckAsFighter(LocalSide());
  else if (role_ == kSpectator)
    CheckAsSpectator(mayRequest);
  else
    CheckAsRelayHost();
}

void GAME_CNetSequence::CheckAsFighter(int m) {
  GAME_CNetExchange& e = exchange_;
  const int o = 1 - m;
  const uint32_t frame = e.currentFrame;
  if (frame >= e.receivedCount[e.slot][o]) {
    // The other fighter is asked over a direct link, else the host; nothing is asked
    // without either.
    const GAME_CNetworkSession* session = GAME_GetNetworkSession();
    const GAME_CMemberRecord* target = GAME_AreFightersLinked(*session) ? session->Fighter(o) : session->Host();
    if (target) {
      // The countdown spaces repeated requests. With a delay of 3, one goes out, the next three
      // waiting checks count down to 0, and the check after them asks again.
      if (e.countdown[o] == 0) {
        Request(o, target);
        e.countdown[o] = e.inputDelay;
      } else {
        --e.countdown[o];
      }
    }
    ++e.heldFrames;
    framePending = holdFlag = 1;
    HoldLink();
    return;
  }
  linkHeldFrames = 0;
  e.countdown[o] = 0;
  // The other fighter's ease mark takes one frame off this window's held count, which makes a
  // raise less likely.
  if (e.easeMark) {
    if (e.heldFrames > 0) --e.heldFrames;
    e.easeMark = 0;
  }
  if (e.inputDelay >= kMaxDelay) {
    e.raiseMark = 0;
    return;
  }
  // Windows are judged on the frame number, not on time. More than 5 held frames raise the delay
  // at once; otherwise the sixth boundary raises it if at least three of the five before it saw a
  // held frame, and the counting starts over.
  if (frame % kWindow == 0) {
    // Only side 0 judges the window; side 1 learns of a raise from side 0's marked words.
    if (m == 0) {
      ++e.windowCount;
      const uint16_t held = e.heldFrames;
      if (held > 5) {
        e.raiseMark = 1;
        e.windowCount = e.stalledWindows = 0;
        e.heldFrames = 0;
        return;
      }
      if (e.windowCount >= 6) {
        e.raiseMark = e.stalledWindows >= 3 ? 1 : 0;
        e.windowCount = e.stalledWindows = 0;
        e.heldFrames = 0;
        return;
      }
      if (held > 0) ++e.stalledWindows;
    }
    e.raiseMark = 0;
    e.heldFrames = 0;
    return;
  }
  // A raise marked at frame 40 takes effect at frame 60, as 60 % 40 = 20, turning a delay of 3
  // into 4. The wait gives side 0's marked words time to reach side 1, so both step at the same
  // frame.
  if (frame % (kWindow / 2) == 0 && e.raiseMark) {
    ++e.inputDelay;
    e.raiseMark = 0;
    holdFlag = 1;
    return;
  }
  // A mark still set in the second half has missed its step and must not leak into the next
  // window.
  if (frame % kWindow > kWindow / 2) e.raiseMark = 0;
}

void GAME_CNetSequence::HoldLink() {
  // A direct link that broke after it was made would hold both fighters for ever: the
  // fighter stops reporting it in its keep-alives and the host, which clears the side's
  // link bit then, relays. A fighting host is the other fighter itself: nothing to mend.
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CMemberRecord* self = session->Self();
  const GAME_CMemberRecord* host = session->Host();
  if (!self || !self->directLink || !host || host->IsFighter()) {
    linkHeldFrames = 0;
    return;
  }
  // Only waits in a row count, because CheckAsFighter zeroes this as soon as a word is there.
  if (++linkHeldFrames < kLinkHeldLimit) return;
  linkHeldFrames = 0;
  self->directLink = 0;
}

// Each side is checked and asked on its own, with its own countdown. A side without a fighter
// causes no hold, and the wait shows in holdFlag alone, as framePending is not touched.
void GAME_CNetSequence::CheckAsRelayHost() {
  GAME_CNetExchange& e = exchange_;
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  for (int s = 0; s < 2; ++s) {
    if (e.currentFrame < e.receivedCount[e.slot][s]) {
      e.countdown[s] = 0;
      continue;
    }
    const GAME_CMemberRecord* fighter = session->Fighter(s);
    if (!fighter) continue;
    if (e.countdown[s] == 0) {
      Request(s, fighter);
      e.countdown[s] = e.inputDelay;
    } else {
      --e.countdown[s];
    }
    holdFlag = 1;
  }
}

void GAME_CNetSequence::CheckAsSpectator(int mayRequest) {
  GAME_CNetExchange& e = exchange_;
  // Pairs bring both sides' words together, so side 0's count and countdown stand for both.
  if (e.currentFrame < e.receivedCount[e.slot][0]) {
    e.countdown[0] = 0;
    return;
  }
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const GAME_CMemberRecord* host = session->Host();
  if (!host) {
    holdFlag = 1;
    return;
  }
  // While requests are not allowed the countdown rests at 0, so the first check that may ask does
  // so at once.
  if (e.countdown[0] == 0 && mayRequest) {
    Request(2, host);
    e.countdown[0] = e.inputDelay;
  } else if (e.countdown[0] > 0) {
    --e.countdown[0];
  }
  holdFlag = 1;
}

int GAME_CNetSequence::PushLocalInput(int side, uint16_t word) {
  if (framePending || side != LocalSide()) return 0;
  GAME_CNetExchange& e = exchange_;
  const int s = e.slot;
  if (side == 0 && e.raiseMark) word |= kRaiseBit;
  // The word goes to the next free frame, not the current one, and that distance is the input
  // delay. If a round starts with 3 received, the first word pushed at frame 0 is for frame 3.
  const uint16_t index = e.receivedCount[s][side];
  if (index >= GAME_CNetExchange::kFrames) return 0;
  e.inputs[s][side][index] = word;
  e.receivedCount[s][side] = index + 1;
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  uint8_t message[GAME_kInputMessageBytes];
  const uint32_t size = FillInputMessage(side, s, e.receivedCount[s][side], message);
  const GAME_CMemberRecord* other = session->Fighter(1 - side);
  if (GAME_AreFightersLinked(*session)) PushToMember(message, size, other);
  // A host who is not fighting gets the words even when the fighters are linked, since SendInputs
  // builds the watchers' batches from them.
  if (!host_ && !(other && other->Has(GAME_CMemberState::kHost))) PushToMember(message, size, session->Host());
  return 1;
}

uint16_t GAME_CNetSequence::GetRemoteInput(int side) {
  GAME_CNetExchange& e = exchange_;
  side &= 1;
  const uint32_t frame = e.currentFrame;
  if (frame >= GAME_CNetExchange::kFrames) return 0;
  uint16_t word = e.inputs[e.slot][side][frame];
  if (word & kRaiseBit) {
    // Only side 1 takes the mark, and only in the window's first half; later it could no longer
    // step the delay together with side 0.
    if (role_ == kFighter1 && side == 0 && frame % kWindow < kWindow / 2) e.raiseMark = 1;
    word &= ~kRaiseBit;
  }
  if (word & kEaseBit) {
    e.easeMark = 1;
    word &= ~kEaseBit;
  }
  return word;
}

void GAME_CNetSequence::AdvanceFrame() {
  if (!framePending) ++exchange_.currentFrame;
}

void GAME_CNetSequence::SendInputs(int force) {
  if (!host_) return;
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const GAME_CNetExchange& e = exchange_;
  const int s = e.slot;
  // Relayed: each side's words go on to the fighter of the other side.
  if (!GAME_AreFightersLinked(*session))
    for (int side = 0; side < 2; ++side) {
      uint8_t message[GAME_kInputMessageBytes];
      PushToMember(message, FillInputMessage(side, s, e.receivedCount[s][side], message), session->Fighter(1 - side));
    }
  const uint32_t frame = e.currentFrame;
  // Fighters are relayed to on each call, but watchers get a batch at every tenth frame, or at any
  // frame but 0 when forced.
  if (frame == 0 || (frame % 10 != 0 && !force)) return;
  ++batchesSent;
  uint8_t batch[GAME_kSpectatorInputBytes];
  // A pair needs both words, so the batch ends at the shorter side: counts of 57 and 54 give pairs
  // up to frame 53.
  const uint16_t count = std::min(e.receivedCount[s][0], e.receivedCount[s][1]);
  const uint32_t size = FillSpectatorInputMessage(count, s, batch);
  for (const GAME_CMemberRecord& m : session->room.members)
    if (m.IsPresent() && !m.Has(GAME_CMemberState::kHost) && !m.IsFighter()) PushToMember(batch, size, &m);
}

void GAME_CNetSequence::StartRoundSync(int roundId, int delay) {
  // The role comes first, because LocalSide below decides whether this peer starts with a delay.
  TakeRoleFromRoom();
  GAME_CNetExchange& e = exchange_;
  // A negative delay means carry on from the last round at about half: 7 becomes 7 / 2 + 1 = 4. It
  // is worked out before inputDelay is overwritten.
  const uint8_t newDelay = static_cast<uint8_t>(delay >= 0 ? delay : e.inputDelay / 2 + 1);
  const uint8_t id = static_cast<uint8_t>(roundId);
  if (e.roundId[e.slot] == id) return;
  // This must come before the slot flips: it sends the watchers the last pairs of the round being
  // left, which may end between two tenth frames.
  if (roundId >= 1) SendInputs(1);
  e.consecutiveRequests = 0;
  e.countdown[0] = e.countdown[1] = 0;
  e.heldFrames = 0;
  e.currentFrame = 0;
  e.windowCount = e.stalledWindows = 0;
  e.slot ^= 1;
  e.roundId[e.slot] = id;
  e.raiseMark = 0;
  const bool fighter = LocalSide() >= 0;
  e.inputDelay = fighter ? newDelay : 0;
  // The first frames count as received and play the zero words cleared below. With a delay of 4 a
  // fighter's frames 0 to 3 are blank; for others just frame 0 is, so they ask from frame 1.
  e.receivedCount[e.slot][0] = e.receivedCount[e.slot][1] = fighter ? newDelay : 1;
  std::memset(e.inputs[e.slot], 0, sizeof e.inputs[e.slot]);
  framePending = 1;
}

void GAME_CNetSequence::SetRoundState(int count, const uint8_t* wins, const uint8_t* marksLeft,
                                      const uint8_t* marksAvailable, uint32_t flags) {
  // At most two sides are taken. With a lower count the remaining side keeps its old values, while
  // the flags are replaced in each case.
  for (int side = 0; side < count && side < 2; ++side) {
    roundState_.wins[side] = wins[side];
    roundState_.marksLeft[side] = marksLeft[side];
    roundState_.marksAvailable[side] = marksAvailable[side];
  }
  roundState_.flags = flags;
}

GAME_CNetSequence* GAME_GetNetSequence() {
  // Built on the first call, which also runs Reset and installs the handlers; all callers share
  // this one exchange.
  static GAME_CNetSequence sequence;
  return &sequence;
}

uint16_t GAME_NetGetRemoteInput(int side) { return GAME_GetNetSequence()->GetRemoteInput(side); }
void GAME_NetAdvanceFrame() { GAME_GetNetSequence()->AdvanceFrame(); }
