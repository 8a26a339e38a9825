// A hub on 127.0.0.1, the game signed in as "alba" with its own network server, and
// "bram", a bare client that plays the other machine with hand-made datagrams. Frame()
// runs one game frame of what the network tasks do for the server.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/network_server_steam.h"
#include "game/online/networker_steam.h"
#include "game/online/voice_chat_manager.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace serverlobby {

using namespace hubtest;

// A room of six records with counts the tests set by hand.
class FakeRoom : public GAME_CServerRoomView {
 public:
  struct Record {
    bool present = false;
    uint16_t flags = 0;
    VX_NetAddress address;
    GAME_JoinRequest request;
  };
  uint32_t MemberCount() const override { return t; }
  uint32_t PlayerSeatCount() const override { return p; }
  uint32_t SpectatorSeatCount() const override { return s; }
  uint32_t RoomFlags() const override { return roomFlags; }
  int OwnIndex() const override { return own; }
  bool IsPresent(int i) const override { return records[i].present; }
  uint16_t MemberFlags(int i) const override { return records[i].flags; }
  VX_NetAddress MemberAddress(int i) const override { return records[i].address; }
  int AddMember(const GAME_JoinRequest& r, uint16_t seat, const VX_NetAddress& from) override {
    for (int i = 0; i < kMembers; ++i)
      if (!records[i].present) {
        records[i] = {true, uint16_t(kFlagMember | seat), from, r};
        ++t, p += seat == kFlagPlayerSeat, s += seat == kFlagSpectatorSeat;
        return i;
      }
    return -1;
  }
  void RemoveMember(int i) override {
    records[i] = Record();
    --t;
  }
  void WriteJoinReply(uint8_t reply[GAME_kJoinAcceptedSize]) const override {
    GAME_CRoomSettings settings;
    settings.gameVersion = version;
    std::memcpy(reply + 4, &settings, sizeof settings);
    std::memset(reply + 42, 0xA5, GAME_kJoinAcceptedSize - 42);
  }
  void LeaveClosedRoom() override { ++closedLeaves; }

  Record records[kMembers];
  uint32_t t = 1, p = 0, s = 0, roomFlags = 0;
  int own = 0;
  uint16_t version = GAME_kNetworkVersion;
  int closedLeaves = 0;
};

inline std::vector<uint8_t> JoinRequest(uint64_t id, uint16_t seat, uint16_t v0 = 3, uint16_t v1 = 5) {
  GAME_JoinRequest r;
  r.playerId = r.steamId = id;
  std::strcpy(r.name, "bram");
  r.seat = seat;
  r.versions[0] = v0, r.versions[1] = v1;
  std::vector<uint8_t> m(GAME_kJoinRequestSize);
  GAME_WriteJoinRequest(r, m.data());
  return m;
}

class ServerLobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartHubAndSignIn(&hub_, "alba"));
    std::string error;
    ASSERT_TRUE(bram_.Connect(TestClientOptions(hub_.Port(), "bram", "keys-bram"), &error)) << error;
    ASSERT_EQ(queue()->Init(0x40000, 0x40000, 0), 1);
    ASSERT_EQ(queue()->InitResend(7, 1024), 1);
    server_ = std::make_unique<GAMESTEAM_CNetworkServer>();
    server_->BuildResultNodes(20);
    server_->Initialise();
    server_->SetRoomView(&room_);
    server_->join.versions[0] = 3, server_->join.versions[1] = 5;
  }
  void TearDown() override {
    VXSTEAM_CVoiceChatManager::Get()->Stop();
    server_.reset();
    VX_NetPacketQueue::Free();
    bram_.Disconnect();
    host::online::ShutdownPlatform();
  }

  static VX_NetPacketQueue* queue() { return VX_NetPacketQueue::Get(); }
  uint64_t AlbaId() const { return host::online::GetUserId(); }

  // One frame: callbacks, receive (server messages to the server), service, resend, send.
  void Frame() {
    host::online::RunCallbacks();
    VXSTEAM_CNetworker::Get()->Receive();
    const uint8_t* m;
    VX_NetAddress from;
    while (queue()->PopReceived(&m, &from)) {
      const uint32_t type = VX_NetMessageType(m);
      if (type >= GAME_kMsgJoinRequest && type <= GAME_kMsgRoomClosed)
        server_->ReceiveServerMessage(m, VX_NetMessageSize(m), from);
      // Voice this machine queued for itself reaches the manager as the dispatcher routes it.
      else if (type == VXSTEAM_CVoiceChatManager::kMessageType)
        VXSTEAM_CVoiceChatManager::Get()->Receive(m, VX_NetMessageSize(m), from.Id());
    }
    queue()->ResetReceived();
    server_->Service();
    queue()->ResendTick();
    VXSTEAM_CNetworker::Get()->Send();
    queue()->FlushSent();
  }
  // Runs frames until the poll stops answering pending; its answer.
  template <class Poll>
  int PollUntilDone(Poll poll) {
    int r = GAME_kServerPending;
    WaitUntil([&] {
      Frame();
      r = poll();
      if (r == GAME_kServerPending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return r != GAME_kServerPending;
    });
    return r;
  }
  // Runs game frames until bram receives a message of the type; its bytes.
  std::vector<uint8_t> BramAwait(uint16_t type) {
    std::vector<uint8_t> got;
    uint8_t buf[2048];
    size_t n = 0;
    host::online::UserId from = 0;
    WaitUntil([&] {
      Frame();
      while (bram_.Peers().Receive(buf, sizeof buf, &n, &from))
        if (n >= 7 && from == AlbaId() && (buf[5] | buf[6] << 8) == type) {
          got.assign(buf + 3, buf + n);
          return true;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    });
    return got;
  }
  // Bram sends a message to alba as a peer does: channel byte, length prefix, message.
  void BramSend(const std::vector<uint8_t>& message) {
    std::vector<uint8_t> d{0, uint8_t(message.size()), uint8_t(message.size() >> 8)};
    d.insert(d.end(), message.begin(), message.end());
    ASSERT_TRUE(bram_.Peers().Send(AlbaId(), d.data(), d.size()));
  }
  // Alba hosts a room (limits total, players, spectators) that bram has entered.
  void HostRoomWithBram(uint8_t total, uint8_t players, uint8_t spectators) {
    server_->roomSettings.memberMax = total;
    server_->roomSettings.privateMax = players;
    server_->roomSettings.spectatorMax = spectators;
    ASSERT_EQ(server_->StartCreateRoom(), 0);
    ASSERT_EQ(PollUntilDone([&] { return server_->PollCreateRoom(); }), 0);
    EventWaiter bw(&bram_);
    ClientEvent e;
    ASSERT_TRUE(bw.Wait(ClientEvent::LobbyEntered, &e, bram_.JoinLobby(server_->CreatedLobby())));
    ASSERT_EQ(e.result, 1u);
    ASSERT_TRUE(WaitUntil([&] {
      return bram_.Peers().HasPeer(AlbaId()) && host::online::LanClient()->Peers().HasPeer(bram_.Id());
    }));
  }

  hub::Hub hub_;
  Client bram_;
  FakeRoom room_;
  std::unique_ptr<GAMESTEAM_CNetworkServer> server_;
};

}  // namespace serverlobby
