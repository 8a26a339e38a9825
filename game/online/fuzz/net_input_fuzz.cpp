// Arbitrary input messages (0x29 to 0x2C) handed, one battle frame each, to the dispatcher
// of a session in battle: this machine is the host fighting on side 0, the member
// fighting on side 1, a watcher or a host that does not fight. The first message is the
// bytes after the two head bytes (its type picked by the second head byte, which also
// names the sender: the host, the other fighter, the watcher or a stranger); each later one
// follows a byte picking its type and sender, so counts can ratchet up message after
// message. With bit 3 of the first byte the round has run to 30 frames short of its
// table's end, so they reach past 9,000. Nothing may crash, and after every frame no
// received count is past the round's 9,000 frames, the own side's count is the one this
// machine recorded, and the catch-up level is at most 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_sequence.h"

namespace {

const VX_NetAddress kAddresses[] = {VX_NetAddress::FromId(0x600000001ull), VX_NetAddress::FromId(0x600000002ull),
                                    VX_NetAddress::FromId(0x600000003ull), VX_NetAddress::FromId(0x600000009ull)};

// Records 0 host, 1 and 2 fighters of sides 0 and 1 (the host is fighter 0 unless it
// relays), 3 a watcher; `self` is this machine's record.
void SetBattleRoom(int self, bool relay) {
  using State = GAME_CMemberState;
  GAME_CNetworkSession* s = GAME_GetNetworkSession();
  s->Reinitialise();
  const uint16_t flags[4] = {uint16_t(State::kHost | (relay ? 0 : State::kFighter)),
                             uint16_t(State::kMember | (relay ? State::kFighter : State::kWatcher)),
                             uint16_t(State::kMember | State::kFighter | State::kSide),
                             uint16_t(State::kMember | State::kWatcher)};
  for (int i = 0; i < 4; ++i) {
    GAME_CMemberRecord& m = s->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.address = kAddresses[i];
    m.st.flags = flags[i];
    m.st.state = kMemberInBattle;
  }
  s->room.host = 0;
  s->room.fighter[0] = relay ? 1 : 0;
  s->room.fighter[1] = 2;
  s->room.self = int8_t(self);
  s->room.memberCount = 4;
  if (!relay) s->room.flagByte = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 2 + 8 * 0x400) return 0;
  static VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  static const int ready = queue->Init(0x20000, 0x20000, 0) && queue->InitResend(7, 1024);
  if (!ready) abort();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->Reset();
  const int self = data[0] & 3;
  SetBattleRoom(self, data[0] & 4);
  net->StartRoundSync(data[0] >> 4, 1 + (data[1] >> 4));
  net->framePending = 0;
  GAME_CNetExchange& e = net->Exchange();
  if (data[0] & 8) {
    constexpr uint16_t kNearEnd = GAME_CNetExchange::kFrames - 30;
    e.currentFrame = kNearEnd;
    e.receivedCount[e.slot][0] = e.receivedCount[e.slot][1] = kNearEnd;
  }
  const int side = net->LocalSide();
  for (int n = 0; n < 30; ++n)
    if (side >= 0) net->PushLocalInput(side, uint16_t(n));
  const uint16_t ownCount = side >= 0 ? e.receivedCount[e.slot][side] : 0;
  queue->FlushSent();
  size_t at = 2;
  uint8_t pick = data[1];
  for (int n = 0; n < 8 && at < size; ++n) {
    // The type is forced into the exchange's four; the size word is the bytes' own.
    uint8_t message[0x400] = {};
    const size_t left = size - at < sizeof message ? size - at : sizeof message;
    std::memcpy(message, data + at, left);
    if (left < 4) break;
    message[2] = uint8_t(0x29 + (pick & 3));
    message[3] = 0;
    const uint32_t length = VX_NetMessageSize(message);
    if (length > left) break;
    queue->PushReceived(message, kAddresses[(pick >> 2) & 3]);
    at += length < 4 ? 4 : length;
    // One battle frame: the dispatch, the check, the host's relay and batch, the advance.
    net->DispatchMessages();
    net->CheckRemoteInput(1);
    net->SendInputs(1);
    net->AdvanceFrame();
    queue->FlushSent();
    for (int slot = 0; slot < 2; ++slot)
      for (int s = 0; s < 2; ++s)
        if (e.receivedCount[slot][s] > GAME_CNetExchange::kFrames) abort();
    if (side >= 0 && e.receivedCount[e.slot][side] != ownCount) abort();
    if (net->catchUpRequest > 2) abort();
    if (at < size) pick = data[at++];
  }
  return 0;
}
