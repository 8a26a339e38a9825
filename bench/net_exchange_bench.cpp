// The input exchange's work in one battle frame of a room of six, on the host that fights
// side 0 (the busiest machine: it relays nothing but feeds four watchers): the other
// fighter's 0x29 of the frame taken by its receiver, the frame's check, the local word
// recorded and sent, both exchanged words read, the watchers' batch every tenth frame and
// the advance; what it sent is taken off the queue. To stay under 20 µs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_input_messages.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"

namespace {

// Records 0 the host on side 0, 1 the member on side 1, 2 to 5 watchers, all in battle.
void SetRoomOfSix() {
  using State = GAME_CMemberState;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    GAME_CMemberRecord& m = session->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.address = VX_NetAddress::FromId(0x2000 + uint64_t(i));
    m.st.flags = i == 0   ? uint16_t(State::kHost | State::kFighter)
                 : i == 1 ? uint16_t(State::kMember | State::kFighter | State::kSide)
                          : uint16_t(State::kMember | State::kWatcher);
    m.st.state = kMemberInBattle;
  }
  session->room.self = session->room.host = 0;
  session->room.fighter[0] = 0, session->room.fighter[1] = 1;
  session->room.memberCount = GAME_CNetworkSession::kMembers;
  session->room.flagByte |= GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  session->room.state = GAME_CRoomBlock::kInRoom;
}

void BM_ExchangeFrameOfAHostWithFourWatchers(benchmark::State& state) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  queue->Init(0x40000, 0x40000, 0);
  queue->InitResend(GAME_CNetSequence::kRequestSlot + 1, 1024);
  SetRoomOfSix();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->Reset();
  net->TakeRoleFromRoom();
  const VX_NetAddress member = GAME_GetNetworkSession()->room.members[1].address;
  const GAME_CNetExchange& e = net->Exchange();
  int roundId = 0;
  net->StartRoundSync(roundId, 4);
  uint8_t message[GAME_kInputMessageBytes];
  uint32_t words = 0, sent = 0;
  for (auto _ : state) {
    // A round ends long before its table does; the next one starts on a fresh slot.
    if (e.currentFrame >= GAME_CNetExchange::kFrames - 40) net->StartRoundSync(++roundId & 0x7F, -1);
    const int slot = e.slot;
    const uint16_t count = uint16_t(e.currentFrame + e.inputDelay);
    const uint32_t n = count < GAME_kInputsPerMessage ? count : GAME_kInputsPerMessage;
    const uint32_t size = GAME_WriteInputRunHead(message, kNetInputs, 2, n, count, e.roundId[slot], 1);
    for (uint32_t k = 0; k < n; ++k) GAME_PutNetWord(message + 10 + 2 * k, (count - k) & 0x3FFF);
    // As the frame's dispatch does: the stall cleared, then the message handed over.
    net->framePending = 0;
    net->OnInputs(message, size, member);
    net->CheckRemoteInput(1);
    net->PushLocalInput(0, uint16_t(e.currentFrame & 0x3FFF));
    words += GAME_NetGetRemoteInput(0) + GAME_NetGetRemoteInput(1);
    if (!net->holdFlag) {
      net->SendInputs(0);
      GAME_NetAdvanceFrame();
    }
    const uint8_t* out;
    VX_NetAddress to;
    while (queue->PopSend(&out, &to)) sent += VX_NetMessageSize(out);
    queue->FlushSent();
  }
  benchmark::DoNotOptimize(words);
  // Shows the frames did their work: 50 bytes of 0x29 and a tenth of 4 x 170 of 0x2A (118).
  state.counters["bytes sent per frame"] = benchmark::Counter(double(sent), benchmark::Counter::kAvgIterations);
  if (net->holdFlag) state.SkipWithError("the frame was held: the member's words did not arrive");
  net->Reset();
  GAME_GetNetworkSession()->Reinitialise();
  VX_NetPacketQueue::Free();
}
BENCHMARK(BM_ExchangeFrameOfAHostWithFourWatchers);

}  // namespace
