// A room on a scripted transport for tests: the packet queue, the network session, the
// sequencer and the server set up fresh and torn down again, hand-made messages pushed as
// if a peer sent them, and everything this machine sent read back off the queue.
// Mix it into a test fixture and call OpenRoomTransport in SetUp, CloseRoomTransport in TearDown.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_session.h"
#include "game/online/session_room_view.h"

namespace scriptedroom {

using Bytes = std::vector<uint8_t>;

// A message as it travels: size and type words, then the payload.
inline Bytes Msg(uint16_t type, Bytes payload = {}) {
  const uint16_t size = uint16_t(4 + payload.size());
  Bytes m = {uint8_t(size), uint8_t(size >> 8), uint8_t(type), uint8_t(type >> 8)};
  m.insert(m.end(), payload.begin(), payload.end());
  return m;
}

struct Sent {
  uint16_t type;
  VX_NetAddress to;
  Bytes bytes;
};

class ScriptedRoom {
 protected:
  void OpenRoomTransport(uint32_t seed) {
    queue = VX_NetPacketQueue::Get();
    ASSERT_TRUE(queue->Init(0x20000, 0x20000, 0));
    ASSERT_TRUE(queue->InitResend(7, 1024));
    session = GAME_GetNetworkSession();
    session->Reinitialise();
    session->SeedGenerator(seed);
    net = GAME_GetNetSequence();
    net->Reset();
    server = GAME_GetNetworkServer();
    server->Initialise();
    server->noticesEnabled = 1;
    server->SetRoomView(GAME_GetSessionRoomView());
  }
  void CloseRoomTransport() {
    server->SetRoomView(nullptr);
    server->roomSettings = GAME_CNetworkServer::RoomSettings();
    net->Reset();
    session->Reinitialise();
    VX_NetPacketQueue::Free();
  }
  void Receive(const Bytes& m, const VX_NetAddress& from) { ASSERT_TRUE(queue->PushReceived(m.data(), from)); }
  void Receive(const uint8_t* m, const VX_NetAddress& from) { ASSERT_TRUE(queue->PushReceived(m, from)); }
  // Everything sent this frame (the resend slots' due messages included). A resent request
  // sits in a slot wider than itself: its size word says how long it is.
  std::vector<Sent> Drain() {
    queue->ResendTick();
    std::vector<Sent> out;
    const uint8_t* m;
    VX_NetAddress to;
    while (uint32_t n = queue->PopSend(&m, &to))
      out.push_back({uint16_t(VX_NetMessageType(m)), to, {m, m + std::min<uint32_t>(n, uint32_t(m[0] | m[1] << 8))}});
    queue->FlushSent();
    return out;
  }
  static int CountSent(const std::vector<Sent>& sent, uint16_t type) {
    int n = 0;
    for (const Sent& s : sent) n += s.type == type;
    return n;
  }

  VX_NetPacketQueue* queue = nullptr;
  GAME_CNetworkSession* session = nullptr;
  GAME_CNetSequence* net = nullptr;
  GAME_CNetworkServer* server = nullptr;
};

}  // namespace scriptedroom
