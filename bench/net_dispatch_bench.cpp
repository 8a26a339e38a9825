// One host frame of a full room through the sequencer and the room's own handlers: five
// members' messages of the frame (a keep-alive, a 20-input run, a state acknowledgement
// that changes the room) in the receive buffer, dispatched with silence timers, logs, the
// host's keep-alive and name check, the server's polls and the profile upkeep, then the
// room change broadcast as a 624-byte snapshot to the five. To stay under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"

namespace {

std::vector<uint8_t> Message(uint16_t type, uint16_t size, uint8_t fill) {
  std::vector<uint8_t> m(size, fill);
  m[0] = uint8_t(size), m[1] = uint8_t(size >> 8);
  m[2] = uint8_t(type), m[3] = uint8_t(type >> 8);
  return m;
}

void BM_HostDispatchAndBroadcast(benchmark::State& state) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  queue->Init(0x40000, 0x40000, 0);
  queue->InitResend(7, 1024);
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  session->AllocateLogNodes(256, 64);
  for (int i = 0; i < GAME_CNetworkSession::kMembers; ++i) {
    GAME_CMemberRecord& m = session->room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.address = VX_NetAddress::FromId(0x1000 + uint64_t(i));
    m.st.flags = i == 0 ? GAME_CMemberState::kHost : GAME_CMemberState::kMember;
    m.st.state = kMemberTeamSet;
    std::memcpy(m.profile.name, "Member", 6);
  }
  session->room.self = session->room.host = 0;
  session->room.memberCount = 6;
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->Reset();
  // The acknowledgement of state 5 (the members' own state) is taken and changes the room.
  std::vector<uint8_t> ack = Message(kNetStateAck, 6, 0);
  ack[4] = kMemberTeamSet;
  const std::vector<std::vector<uint8_t>> perMember = {Message(kNetKeepAlive, 8, 0x01), Message(kNetInputs, 50, 0x01),
                                                       ack};
  uint32_t sent = 0;
  for (auto _ : state) {
    for (int i = 1; i < GAME_CNetworkSession::kMembers; ++i)
      for (const auto& m : perMember) queue->PushReceived(m.data(), session->room.members[i].address);
    net->DispatchMessages();
    const uint8_t* m;
    VX_NetAddress to;
    while (queue->PopSend(&m, &to)) sent += VX_NetMessageSize(m);
    queue->FlushSent();
    session->receiveLog.clear();
  }
  benchmark::DoNotOptimize(sent);
  net->Reset();
  session->Reinitialise();
  VX_NetPacketQueue::Free();
}
BENCHMARK(BM_HostDispatchAndBroadcast);

}  // namespace
