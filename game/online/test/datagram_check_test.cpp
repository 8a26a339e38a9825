/*
 * Tests the datagram check with hand-built byte buffers, then the networker's loopback through the
 * shared packet queue. The builders write the length prefix, size word and type separately, so a
 * test can make one disagree with the others. A null answer from the check means the datagram
 * passes.
 */
#include "game/online/datagram_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/net_packet_queue.h"
#include "game/online/networker_steam.h"

namespace {

// A datagram: the length prefix, then a message of that size and type.
std::vector<uint8_t> Datagram(uint32_t type, uint32_t size, uint32_t prefix) {
  std::vector<uint8_t> d(2 + size, 0);
  d[0] = uint8_t(prefix), d[1] = uint8_t(prefix >> 8);
  d[2] = uint8_t(size), d[3] = uint8_t(size >> 8);
  // The type ends at byte 5, which exists only from size 4 up (2 + 4 = 6 bytes); a smaller message
  // goes without one.
  if (size >= 4) d[4] = uint8_t(type), d[5] = uint8_t(type >> 8);
  return d;
}
std::vector<uint8_t> Datagram(uint32_t type, uint32_t size) { return Datagram(type, size, size); }

// Writes three bytes of the voice length, the last at index 8, so size must be at least 7. The
// length is independent of size, which lets a frame claim more than it holds.
std::vector<uint8_t> Voice(uint32_t voiceBytes, uint32_t size) {
  std::vector<uint8_t> d = Datagram(0xFF01, size);
  d[6] = uint8_t(voiceBytes), d[7] = uint8_t(voiceBytes >> 8), d[8] = uint8_t(voiceBytes >> 16);
  return d;
}

bool Passes(const std::vector<uint8_t>& d) { return GAME_CheckDatagram(d.data(), uint32_t(d.size())) == nullptr; }

TEST(DatagramCheck, EachTypeTakesOnlyItsSizes) {
  struct Case {
    uint32_t type, size;
    bool ok;
  } cases[] = {
      {0x01, 8, true},     {0x01, 9, false},     {0x02, 400, true},   {0x09, 4, true},    {0x0A, 4, false},
      {0x11, 400, true},   {0x15, 632, true},    {0x15, 631, false},  {0x18, 6, true},    {0x18, 5, false},
      {0x18, 40, true},    {0x24, 4, false},     {0x29, 10, true},    {0x29, 50, true},   {0x29, 52, false},
      {0x29, 11, false},   {0x2A, 170, true},    {0x2A, 174, false},  {0x2A, 12, false},  {0x30, 1056, true},
      {0x33, 1032, true},  {0x37, 4, false},     {0x38, 64, true},    {0x39, 6, true},    {0x3A, 552, true},
      {0x3A, 551, false},  {0x3C, 4, true},      {0x3D, 4, false},    {0xFFFF, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Passes(Datagram(c.type, c.size)), c.ok) << std::hex << c.type << std::dec << " of " << c.size;
}

TEST(DatagramCheck, LengthsMustAgree) {
  EXPECT_FALSE(Passes(Datagram(0x09, 4, 5)));  // prefix differs from the size word
  std::vector<uint8_t> longer = Datagram(0x09, 4);
  longer.push_back(0);  // one byte more than the message says
  EXPECT_FALSE(Passes(longer));
  std::vector<uint8_t> shorter = Datagram(0x01, 8);
  shorter.pop_back();
  EXPECT_FALSE(Passes(shorter));
  // Prefix and size word agree on 4, but the fifth byte is the last, so the type is cut in half.
  EXPECT_FALSE(Passes(std::vector<uint8_t>{4, 0, 4, 0, 9}));  // under six bytes
  EXPECT_FALSE(Passes(Datagram(0x09, 3)));
  // The lengths agree here, so the size itself is what gets refused.
  EXPECT_FALSE(Passes(Datagram(0x02, 0xFFFF)));
  EXPECT_FALSE(Passes(Datagram(0x18, GAME_kMaxNetMessage + 1)));
  EXPECT_TRUE(Passes(Datagram(0x18, GAME_kMaxNetMessage)));
}

TEST(DatagramCheck, AVoiceFrameCarriesWhatItSays) {
  EXPECT_TRUE(Passes(Voice(0, 8)));
  EXPECT_TRUE(Passes(Voice(1024, 1032)));
  // 1025 + 8 = 1033 is consistent, so this fails on the voice limit of 1024 alone.
  EXPECT_FALSE(Passes(Voice(1025, 1033)));
  // Ten voice bytes need 18, one more than the message has.
  EXPECT_FALSE(Passes(Voice(10, 17)));
  // The low 16 bits are 4, and 4 + 8 = 12 would match the size; only the third length byte gives
  // the frame away.
  EXPECT_FALSE(Passes(Voice(0x10000 + 4, 12)));
  EXPECT_FALSE(Passes(Datagram(0xFF01, 6)));
}

TEST(SteamNetworker, MessagesForThisMachineLoopBack) {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  ASSERT_EQ(queue->Init(4096, 4096, 0), 1);
  const uint8_t keepAlive[8] = {8, 0, 0x01, 0};
  const uint8_t notice[4] = {4, 0, 0x3B, 0};
  ASSERT_EQ(queue->Push(keepAlive, VX_NetAddress{}), 1);
  ASSERT_EQ(queue->Push(notice, VX_NetAddress{VX_NetAddress::kLoopbackLow, 0, 1000, 0}), 1);
  // Not signed in: a remote peer's message goes nowhere and does not come back.
  ASSERT_EQ(queue->Push(notice, VX_NetAddress::FromId(0x0110000100000042ull)), 1);
  VXSTEAM_CNetworker::Get()->Send();
  queue->FlushSent();
  const uint8_t* m;
  VX_NetAddress a;
  ASSERT_NE(queue->PopReceived(&m, &a), 0u);
  EXPECT_EQ(VX_NetMessageType(m), 0x01u);
  ASSERT_NE(queue->PopReceived(&m, &a), 0u);
  EXPECT_EQ(VX_NetMessageType(m), 0x3Bu);
  // Two of the three pushed messages came back in push order; an empty queue now shows the remote
  // one did not.
  EXPECT_EQ(queue->PopReceived(&m, &a), 0u);
  VX_NetPacketQueue::Free();
}

}  // namespace
