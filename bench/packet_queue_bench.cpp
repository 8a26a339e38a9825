// The transport half of one host frame in a full room: each of five members' datagrams of
// the frame (a keep-alive, a 20-input run, an acknowledgement) checked and queued, the
// receive buffer read out, then a 624-byte room snapshot pushed to the five members and
// the send buffer drained. The frame's whole dispatch and broadcast is to stay under 0.2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/datagram_check.h"

namespace {

std::vector<uint8_t> Datagram(uint16_t type, uint16_t size) {
  std::vector<uint8_t> d(2 + size, 0x33);
  d[0] = d[2] = uint8_t(size), d[1] = d[3] = uint8_t(size >> 8);
  d[4] = uint8_t(type), d[5] = uint8_t(type >> 8);
  return d;
}

void BM_HostFrameThroughTheQueue(benchmark::State& state) {
  VX_NetPacketQueue queue;
  queue.Init(0x40000, 0x40000, 0);
  queue.InitResend(7, 1024);
  const std::vector<std::vector<uint8_t>> perMember = {Datagram(0x01, 8), Datagram(0x29, 50), Datagram(0x17, 6)};
  const std::vector<uint8_t> snapshot = Datagram(0x06, 624);
  for (auto _ : state) {
    for (uint64_t member = 1; member <= 5; ++member)
      for (const auto& d : perMember)
        if (!GAME_CheckDatagram(d.data(), uint32_t(d.size())))
          queue.PushReceived(d.data() + 2, VX_NetAddress::FromId(member));
    const uint8_t* m;
    VX_NetAddress from;
    uint32_t bytes = 0;
    while (queue.PopReceived(&m, &from)) bytes += VX_NetMessageSize(m);
    queue.ResetReceived();
    for (uint64_t member = 1; member <= 5; ++member) queue.Push(snapshot.data() + 2, VX_NetAddress::FromId(member));
    queue.ResendTick();
    while (queue.PopSend(&m, &from)) bytes += VX_NetMessageSize(m);
    queue.FlushSent();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_HostFrameThroughTheQueue);

}  // namespace
