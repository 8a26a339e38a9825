// Arbitrary input messages (0x29 to 0x2C, the type picked by the second byte) handed to
// the dispatcher of a session in battle: this machine is the host fighting on side 0, the
// member fighting on side 1, a watcher or a host that does not fight; the message comes
// from the host, the other fighter, the watcher or a stranger. Nothing may crash, and
// afterwards no received count is past the round's 9,000 frames, the own side's count is
// the one this machine recorded, and the catch-up level is at most 2.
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
  if (size < 3 || size > 2 + 0x400) return 0;
  static VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  static const int ready = queue->Init(0x20000, 0x20000, 0) && queue->InitResend(7, 1024);
  if (!ready) abort();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->Reset();
  const int self = data[0] & 3;
  SetBattleRoom(self, data[0] & 4);
  net->StartRoundSync(data[0] >> 4, 1 + (data[1] >> 4));
  net->framePending = 0;
  const int side = net->LocalSide();
  for (int n = 0; side >= 0 && n < 30; ++n) net->PushLocalInput(side, uint16_t(n));
  const uint16_t ownCount = side >= 0 ? net->Exchange().receivedCount[net->Exchange().slot][side] : 0;
  queue->FlushSent();
  // The type is forced into the exchange's four; the size word is the bytes' own.
  uint8_t message[0x400] = {};
  const size_t length = size - 2;
  std::memcpy(message, data + 2, length);
  if (length >= 4) {
    message[2] = uint8_t(0x29 + (data[1] & 3));
    message[3] = 0;
    if (VX_NetMessageSize(message) <= length) queue->PushReceived(message, kAddresses[(data[1] >> 2) & 3]);
  }
  net->DispatchMessages();
  net->CheckRemoteInput(1);
  net->SendInputs(1);
  queue->FlushSent();
  const GAME_CNetExchange& e = net->Exchange();
  for (int slot = 0; slot < 2; ++slot)
    for (int s = 0; s < 2; ++s)
      if (e.receivedCount[slot][s] > GAME_CNetExchange::kFrames) abort();
  if (side >= 0 && e.receivedCount[e.slot][side] != ownCount) abort();
  if (net->catchUpRequest > 2) abort();
  return 0;
}
