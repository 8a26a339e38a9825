// The exchange's messages on the wire: building 0x29 and 0x2A from a round slot, and the
// receivers of 0x29 to 0x2C. A side's words are taken only from that side's fighter or
// from the host, never for this machine's own side; batches for watchers only from the
// host; requests are answered only to present members.
#include <algorithm>

#include "engine/core/net_packet_queue.h"
#include "engine/core/refusal_log.h"
#include "game/online/net_sequence.h"
#include "game/online/room_internal.h"

namespace {

// Four free functions forward received messages to the sequencer's On... methods, which share the
// round slots in exchange_. Each method first parses the bytes into a run or an ask and then
// decides whether the sender and round fit. A run that passes is written to the current slot by
// TakeRun or TakeSpectatorRun. An ask is looked up by round id in either slot, and a Fill...
// method builds its answer from the stored words. Malformed messages go through RefuseInput, while
// a request that cannot be met is dropped or, on a host, may be passed on.
constexpr char kInputRefusals[] = "input messages";
// One more than a message holds, for strict comparisons: a gap below 21 frames fits in one message
// of 20 words.
constexpr uint32_t kRunAhead = GAME_kInputsPerMessage + 1;
constexpr uint32_t kBatchAhead = GAME_kPairsPerMessage + 1;

bool FromMember(const GAME_CMemberRecord* m, const VX_NetAddress& from) { return m && m->address.SamePeer(from); }

// The slot holding that round id, -1 for none.
int SlotOf(const GAME_CNetExchange& e, uint8_t roundId) {
  // The current slot is tried first, so it wins if both slots hold the same id; ^ 1 turns slot 0
  // into 1 and back.
  return e.roundId[e.slot] == roundId ? e.slot : e.roundId[e.slot ^ 1] == roundId ? e.slot ^ 1 : -1;
}

void RefuseInput(GAME_CNetSequence* q, const char* reason, uint32_t type, const VX_NetAddress& from) {
  ++q->refusedInputs;
  VX_LogRefusal(kInputRefusals, "%s (type %#x, from %016llx)", reason, type, (unsigned long long)from.Id());
}

void OnInputsMessage(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  GAME_GetNetSequence()->OnInputs(m, size, from);
}
void OnSpectatorInputsMessage(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  GAME_GetNetSequence()->OnSpectatorInputs(m, size, from);
}
void OnInputRequestMessage(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  GAME_GetNetSequence()->OnInputRequest(m, size, from);
}
void OnSpectatorRequestMessage(const uint8_t* m, uint32_t size, const VX_NetAddress& from) {
  GAME_GetNetSequence()->OnSpectatorInputRequest(m, size, from);
}

}  // namespace

// The handlers carry no object pointer: whichever sequence q is, they forward to the one
// GAME_GetNetSequence answers.
void GAME_InstallInputHandlers(GAME_CNetSequence* q) {
  q->SetHandler(kNetInputs, OnInputsMessage);
  q->SetHandler(kNetSpectatorInputs, OnSpectatorInputsMessage);
  q->SetHandler(kNetInputRequest, OnInputRequestMessage);
  q->SetHandler(kNetSpectatorRequest, OnSpectatorRequestMessage);
}

// Sends the newest words below count, going backward: count 30 gives frames 29 down to 10, count 5
// gives frames 4 to 0. The caller keeps count within the frames the slot holds, as it is the index
// the copy starts from.
uint32_t GAME_CNetSequence::FillInputMessage(int side, int slot, uint16_t count, uint8_t* message) const {
  if (count == 0) return 0;
  const uint32_t n = std::min<uint32_t>({count, GAME_kInputsPerMessage, GAME_CNetExchange::kFrames});
  const uint32_t size = GAME_WriteInputRunHead(message, kNetInputs, 2, n, count, exchange_.roundId[slot], uint8_t(side));
  for (uint32_t k = 0; k < n; ++k) GAME_PutNetWord(message + 10 + 2 * k, exchange_.inputs[slot][side][count - 1 - k]);
  return size;
}

uint32_t GAME_CNetSequence::FillSpectatorInputMessage(uint16_t count, int slot, uint8_t* message) const {
  if (count == 0) return 0;
  const uint32_t n = std::min<uint32_t>({count, GAME_kPairsPerMessage, GAME_CNetExchange::kFrames});
  const uint32_t size = GAME_WriteInputRunHead(message, kNetSpectatorInputs, 4, n, count, exchange_.roundId[slot], 0);
  // Pair k takes four bytes from byte 10 + 4 * k, side 0's word before side 1's.
  for (uint32_t k = 0; k < n; ++k)
    for (int side = 0; side < 2; ++side)
      GAME_PutNetWord(message + 10 + 4 * k + 2 * side, exchange_.inputs[slot][side][count - 1 - k]);
  return size;
}

// Writes to the current slot without looking at the run's round id and sets the count outright, so
// AcceptsRun and SkipsFrames must have passed first.
void GAME_CNetSequence::TakeRun(const GAME_CNetInputRun& run, int side) {
  GAME_CNetExchange& e = exchange_;
  for (uint32_t k = 0; k < run.n; ++k) e.inputs[e.slot][side][run.count - 1 - k] = run.Word(k);
  e.receivedCount[e.slot][side] = run.count;
  e.consecutiveRequests = 0;
}

void GAME_CNetSequence::TakeSpectatorRun(const GAME_CNetInputRun& run) {
  GAME_CNetExchange& e = exchange_;
  for (uint32_t k = 0; k < run.n; ++k)
    for (int side = 0; side < 2; ++side) e.inputs[e.slot][side][run.count - 1 - k] = run.PairWord(k, side);
  // Each pair brings both sides' words, so both counts end equal even if they differed before.
  e.receivedCount[e.slot][0] = e.receivedCount[e.slot][1] = run.count;
  e.consecutiveRequests = 0;
  LowerCatchUp(run.sideOrMark);
}

void GAME_CNetSequence::OnInputs(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CNetInputRun run;
  if (const char* bad = GAME_ReadInputs(message, size, &run)) return RefuseInput(this, bad, kNetInputs, from);
  const int side = run.sideOrMark;
  const GAME_CNetworkSession& session = room::Session();
  // LocalSide is -1 on a machine that does not fight, so there this test refuses neither side.
  if (side == LocalSide()) return RefuseInput(this, "inputs for this machine's own side", kNetInputs, from);
  // The host is accepted for either side because it may relay a fighter's words. An empty seat
  // gives a null record, which matches no address.
  if (!FromMember(session.Fighter(side), from) && !FromMember(session.Host(), from))
    return RefuseInput(this, "inputs from a member that does not play that side", kNetInputs, from);
  // A run that is not acceptable here is dropped silently, without counting as a refusal.
  if (!AcceptsRun(run.roundId, side, run.count, kRunAhead)) return;
  if (SkipsFrames(run, side)) return RefuseInput(this, "inputs past frames never sent", kNetInputs, from);
  TakeRun(run, side);
}

void GAME_CNetSequence::OnSpectatorInputs(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CNetInputRun run;
  if (const char* bad = GAME_ReadSpectatorInputs(message, size, &run))
    return RefuseInput(this, bad, kNetSpectatorInputs, from);
  const GAME_CNetworkSession& session = room::Session();
  if (LocalSide() >= 0 || host_ || !FromMember(session.Host(), from))
    return RefuseInput(this, "watchers' inputs not from the host or to a player", kNetSpectatorInputs, from);
  if (!AcceptsRun(run.roundId, 0, run.count, kBatchAhead)) return;
  // AcceptsRun looked at side 0's count only; both sides are tested here because the batch will
  // move both counts.
  if (SkipsFrames(run, 0) || SkipsFrames(run, 1))
    return RefuseInput(this, "watchers' inputs past frames never sent", kNetSpectatorInputs, from);
  TakeSpectatorRun(run);
}

void GAME_CNetSequence::OnInputRequest(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CNetInputAsk ask;
  if (const char* bad = GAME_ReadInputRequest(message, size, &ask)) return RefuseInput(this, bad, kNetInputRequest, from);
  const GAME_CMemberRecord* sender = room::MemberAt(from);
  if (!sender) return;
  const GAME_CNetExchange& e = exchange_;
  const int slot = SlotOf(e, ask.roundId);
  const int side = ask.side;
  // The slot test must come first, since -1 cannot index the counts. An unknown round and a frame
  // not yet received both fall through to the relay below.
  if (slot >= 0 && e.receivedCount[slot][side] > ask.frame) {
    const uint16_t have = e.receivedCount[slot][side];
    // With frame 100 asked and 115 held, count is 115 and the message covers 95 to 114. With 130
    // held the gap is too wide, so count is 120 and it covers 100 to 119. Either way the asked
    // frame is included and count never passes what is held.
    const uint16_t count = have - ask.frame < int(kRunAhead) ? have : uint16_t(ask.frame + GAME_kInputsPerMessage);
    uint8_t answer[GAME_kInputMessageBytes];
    PushToMember(answer, FillInputMessage(side, slot, count, answer), sender);
    return;
  }
  // The request is forwarded unchanged, so the fighter sees the host as its sender and addresses
  // its answer to the host.
  if (host_ && !GAME_AreFightersLinked(room::Session())) PushToMember(message, size, room::Session().Fighter(side));
}

void GAME_CNetSequence::OnSpectatorInputRequest(const uint8_t* message, uint32_t size, const VX_NetAddress& from) {
  GAME_CNetInputAsk ask;
  if (const char* bad = GAME_ReadSpectatorRequest(message, size, &ask))
    return RefuseInput(this, bad, kNetSpectatorRequest, from);
  if (!room::SelfIsHost()) return;
  GAME_CMemberRecord* sender = room::MemberAt(from);
  if (!sender) return;
  // Done before the slot lookup, so a watcher's request marks it as in battle even when there is
  // nothing to send yet.
  if (sender->Has(GAME_CMemberState::kWatcher) && sender->st.state != kMemberInBattle)
    sender->st.state = kMemberInBattle;
  const GAME_CNetExchange& e = exchange_;
  const int slot = SlotOf(e, ask.roundId);
  if (slot < 0) return;
  // A pair needs both words, so the shorter side limits the batch: counts 50 and 47 give 47.
  const uint16_t have = std::min(e.receivedCount[slot][0], e.receivedCount[slot][1]);
  if (have <= ask.frame) return;
  const bool reaches = have - ask.frame < int(kBatchAhead);
  uint8_t answer[GAME_kSpectatorInputBytes];
  const uint32_t answerSize =
      FillSpectatorInputMessage(reaches ? have : uint16_t(ask.frame + GAME_kPairsPerMessage), slot, answer);
  // Replaces the mark 0 left by the fill: 1 when the batch ends at the newest complete pair, 2
  // when more are held. For frame 100, 120 held gives frames 80 to 119 and mark 1; 300 held gives
  // 100 to 139 and mark 2.
  answer[7] = reaches ? 1 : 2;
  PushToMember(answer, answerSize, sender);
}
