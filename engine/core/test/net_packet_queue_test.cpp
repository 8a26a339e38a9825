/*
 * Drives the packet queue as a network task would: messages are pushed with an address, popped as
 * records, and then flushed. Sending and receiving have separate buffers with their own
 * capacities. Resend slots put a stored message back into the send path at an interval until they
 * are stopped. Simulated loss and delay sit between Push and the send buffer.
 */
#include "engine/core/net_packet_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The head is four bytes, low byte first: the total size including the head, then the type. Size
// 400 is stored as 0x90, 0x01, and the body repeats the type's low byte.
std::vector<uint8_t> Message(uint16_t type, uint16_t size) {
  std::vector<uint8_t> m(size, uint8_t(type));
  m[0] = uint8_t(size), m[1] = uint8_t(size >> 8), m[2] = uint8_t(type), m[3] = uint8_t(type >> 8);
  return m;
}

const VX_NetAddress kPeer = VX_NetAddress::FromId(0x0110000100001234ull);

// Runs one frame of the send task against the queue and answers the types sent.
std::vector<uint32_t> SendFrame(VX_NetPacketQueue& q) {
  // The tick runs before the popping so that a message due in this frame leaves in this frame.
  q.ResendTick();
  std::vector<uint32_t> types;
  const uint8_t* m;
  VX_NetAddress a;
  while (q.PopSend(&m, &a)) types.push_back(VX_NetMessageType(m));
  q.FlushSent();
  return types;
}

TEST(NetPacketQueue, RecordsComeOutInOrderWithTheirAddresses) {
  VX_NetPacketQueue q;
  ASSERT_EQ(q.Init(1024, 1024, 0), 1);
  VX_NetAddress other = VX_NetAddress::FromId(7);
  EXPECT_EQ(q.Push(Message(0x02, 400).data(), kPeer), 1);
  EXPECT_EQ(q.Push(Message(0x09, 4).data(), other), 1);
  const uint8_t* m;
  VX_NetAddress a;
  // A popped record counts 16 bytes on top of the message, and capacity is used up at the same
  // rate.
  ASSERT_EQ(q.PopSend(&m, &a), 16u + 400);
  EXPECT_EQ(VX_NetMessageType(m), 0x02u);
  EXPECT_TRUE(a.SamePeer(kPeer));
  ASSERT_EQ(q.PopSend(&m, &a), 16u + 4);
  EXPECT_EQ(a.Id(), 7u);
  EXPECT_EQ(q.PopSend(&m, &a), 0u);
  q.FlushSent();
  EXPECT_EQ(q.SendUsed(), 0u);
  // A message shorter than its head is no message.
  EXPECT_EQ(q.Push(Message(0x09, 3).data(), kPeer), 0);
  EXPECT_EQ(q.PushReceived(Message(0x09, 2).data(), kPeer), 0);
}

TEST(NetPacketQueue, AFullBufferRefusesOnlyWhatDoesNotFit) {
  VX_NetPacketQueue q;
  ASSERT_EQ(q.Init(100, 100, 0), 1);
  EXPECT_EQ(q.Push(Message(1, 60).data(), kPeer), 1);  // 76 used, 24 left
  EXPECT_EQ(q.Push(Message(1, 9).data(), kPeer), 0);   // 25: one byte over
  EXPECT_EQ(q.Push(Message(2, 8).data(), kPeer), 1);   // exactly fits
  EXPECT_EQ(SendFrame(q), (std::vector<uint32_t>{1, 2}));
  // 84 + 16 fills the 100 bytes exactly, so even a message that is all head finds no room.
  EXPECT_EQ(q.PushReceived(Message(3, 84).data(), kPeer), 1);
  EXPECT_EQ(q.PushReceived(Message(3, 4).data(), kPeer), 0);
  const uint8_t* m;
  VX_NetAddress a;
  EXPECT_EQ(q.PopReceived(&m, &a), 100u);
  EXPECT_EQ(q.PopReceived(&m, &a), 0u);
  q.ResetReceived();
  EXPECT_EQ(q.PushReceived(Message(3, 4).data(), kPeer), 1);
}

TEST(NetPacketQueue, ZeroCapacitiesAreRefused) {
  VX_NetPacketQueue q;
  EXPECT_EQ(q.Init(0, 16, 0), 0);
  EXPECT_EQ(q.Init(16, 0, 0), 0);
  // A slot of 3 bytes could not hold the four-byte head.
  EXPECT_EQ(q.InitResend(7, 3), 0);
}

TEST(NetPacketQueue, AResendSlotSendsAtOnceThenEveryInterval) {
  VX_NetPacketQueue q;
  ASSERT_EQ(q.Init(4096, 4096, 0), 1);
  ASSERT_EQ(q.InitResend(7, 1024), 1);
  ASSERT_EQ(q.SetResend(6, 10, Message(0x1A, 10).data(), kPeer), 1);
  std::vector<int> sentAt;
  // 25 frames at an interval of 10 give sends at 0, 10 and 20; the next would fall at 30.
  for (int frame = 0; frame < 25; ++frame)
    if (!SendFrame(q).empty()) sentAt.push_back(frame);
  EXPECT_EQ(sentAt, (std::vector<int>{0, 10, 20}));
  // Another type's answer leaves the slot running; the request's own type or -1 stop it.
  EXPECT_EQ(q.StopResend(6, 0x1D), 0);
  EXPECT_TRUE(q.IsResending(6));
  EXPECT_EQ(q.StopResend(6, 0x1A), 1);
  EXPECT_FALSE(q.IsResending(6));
  ASSERT_EQ(q.SetResend(0, 10, Message(0x11, 400).data(), kPeer), 1);
  EXPECT_EQ(q.StopResend(0, -1), 1);
  EXPECT_TRUE(SendFrame(q).empty());
  // Seven slots are numbered 0 to 6, so 7 is refused even with the type that matches anything.
  EXPECT_EQ(q.StopResend(7, -1), 0);
}

TEST(NetPacketQueue, ASlotRefusesWhatItCannotHold) {
  VX_NetPacketQueue q;
  ASSERT_EQ(q.Init(4096, 4096, 0), 1);
  ASSERT_EQ(q.InitResend(7, 1024), 1);
  // One byte over the slot size, one byte under the head, and one slot too far are each refused.
  // The last call shows that exactly 1024 bytes fit, and the frame then sends that message alone.
  EXPECT_EQ(q.SetResend(6, 10, Message(0x30, 1025).data(), kPeer), 0);
  EXPECT_EQ(q.SetResend(6, 10, Message(0x30, 3).data(), kPeer), 0);
  EXPECT_EQ(q.SetResend(7, 10, Message(0x30, 8).data(), kPeer), 0);
  EXPECT_EQ(q.SetResend(6, 10, Message(0x33, 1024).data(), kPeer), 1);
  EXPECT_EQ(SendFrame(q), (std::vector<uint32_t>{0x33}));
}

TEST(NetPacketQueue, LossAndDelayLanesOnlyWhenAskedFor) {
  VX_NetPacketQueue q;
  ASSERT_EQ(q.Init(1024, 1024, 2), 1);
  q.SetLoss(100);
  // A message lost to the simulation still answers 1, so the sender cannot notice the drop.
  EXPECT_EQ(q.Push(Message(1, 8).data(), kPeer), 1);
  EXPECT_TRUE(SendFrame(q).empty());
  q.SetLoss(0);
  // With the switch on, messages wait in the two lanes asked for in Init, which is why the send
  // buffer still reads 0 after eight pushes.
  q.SetLagSwitch(1);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(q.Push(Message(uint16_t(1 + i), 8).data(), kPeer), 1);
  EXPECT_EQ(q.SendUsed(), 0u);
  // Each frame empties one lane; two frames deliver everything once.
  size_t sent = SendFrame(q).size();
  sent += SendFrame(q).size();
  EXPECT_EQ(sent, 8u);
  EXPECT_TRUE(SendFrame(q).empty());
}

TEST(NetAddress, LocalAndSamePeer) {
  EXPECT_TRUE((VX_NetAddress{}).IsLocal());
  EXPECT_TRUE((VX_NetAddress{VX_NetAddress::kLoopbackLow, 0, 1000, 0}).IsLocal());
  EXPECT_FALSE((VX_NetAddress{VX_NetAddress::kLoopbackLow, 1, 1000, 0}).IsLocal());
  EXPECT_FALSE(kPeer.IsLocal());
  VX_NetAddress spare = kPeer;
  // The spare field takes no part in the comparison, but the port does.
  spare.spare = 99;
  EXPECT_TRUE(spare.SamePeer(kPeer));
  spare.port = 1001;
  EXPECT_FALSE(spare.SamePeer(kPeer));
}

}  // namespace
