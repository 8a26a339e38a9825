// The JVS packet layer and reply parser on a scripted port: wire bytes written by hand
// from the protocol, not by the code under test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/arcade/jvs_lib.h"
#include "host/serial/scripted_port.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the library without its thread or a board: tests queue the bytes that will arrive and look
// at the bytes written.
class JvsPacketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<host::ScriptedSerialPort>();
    // Taken before ownership moves to the library; the pointer is valid only as long as the
    // library keeps this port.
    port = owned.get();
    lib = std::make_unique<JvsLib>();
    lib->AttachPort(std::move(owned));
  }
  // Sends one packet built from just these commands; the null command first empties the node's
  // queue. Swapping the bytes out leaves the port's record empty, so whatever a later receive
  // writes can be checked alone. The packet also becomes the one a status 3 reply brings out
  // again.
  Bytes Sent(uint32_t node, std::initializer_list<Bytes> commands) {
    lib->AddCommand(node, nullptr, 0);
    for (const Bytes& c : commands) EXPECT_EQ(lib->AddCommand(node, c.data(), uint32_t(c.size())), 1);
    port->written.clear();
    EXPECT_EQ(lib->SendPacket(node), 1);
    Bytes sent;
    sent.swap(port->written);
    return sent;
  }
  // Answers the library's own result. A negative one leaves the output empty, and a smaller
  // capacity lets a test provoke a reply that does not fit.
  int Receive(Bytes* out, int capacity = JvsLib::kReplyBytes) {
    uint8_t buffer[JvsLib::kReplyBytes] = {};
    const int n = lib->ReceivePacket(buffer, capacity);
    out->assign(buffer, buffer + std::max(n, 0));
    return n;
  }

  std::unique_ptr<JvsLib> lib;
  host::ScriptedSerialPort* port = nullptr;
};

TEST_F(JvsPacketTest, RequestsGoOutAsTheWireVectorsSay) {
  struct Case {
    const char* what;
    uint32_t node;
    std::initializer_list<Bytes> commands;
    Bytes wire;
  };
  // A packet is E0, node, length, data and checksum. The length counts the data and the checksum,
  // and the checksum is the low byte of the sum of node, length and data: for the reset FF + 03 +
  // F0 + D9 = 2CB, sent as CB. After the first byte, E0 goes out as D0 DF and D0 as D0 CF. Length
  // and sum use the values before this escaping, so the two data bytes E0 D0 still give length 3
  // and 01 + 03 + E0 + D0 = 1B4, sent as B4.
  const Case cases[] = {
      {"reset", 0xFF, {{0xF0, 0xD9}}, {0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0xCB}},
      {"address 1", 0xFF, {{0xF1, 0x01}}, {0xE0, 0xFF, 0x03, 0xF1, 0x01, 0xF4}},
      {"switches and coins", 1, {{0x20, 0x02, 0x02}, {0x21, 0x02}}, {0xE0, 0x01, 0x06, 0x20, 0x02, 0x02, 0x21, 0x02, 0x4E}},
      {"node-0 request", 0, {{0x01, 0x02}}, {0xE0, 0x00, 0x03, 0x01, 0x02, 0x06}},
      {"E0 and D0 data", 1, {{0xE0, 0xD0}}, {0xE0, 0x01, 0x03, 0xD0, 0xDF, 0xD0, 0xCF, 0xB4}},
      {"checksum E0", 1, {{0xDD}}, {0xE0, 0x01, 0x02, 0xDD, 0xD0, 0xDF}},
      {"checksum D0", 1, {{0xCD}}, {0xE0, 0x01, 0x02, 0xCD, 0xD0, 0xCF}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sent(c.node, c.commands), c.wire) << c.what;
}

TEST_F(JvsPacketTest, QueuesRefuseThe256thCommandAndOverlongData) {
  const uint8_t one = 0x32;
  for (uint32_t i = 0; i < JvsLib::kMaxCommands; ++i) ASSERT_EQ(lib->AddCommand(2, &one, 1), 1) << i;
  EXPECT_EQ(lib->AddCommand(2, &one, 1), 0);
  // An empty command costs no data but still counts.
  lib->AddCommand(3, nullptr, 0);
  // Here the pointer is not null, so a size of 0 adds a command and does not empty the queue.
  for (uint32_t i = 0; i < JvsLib::kMaxCommands; ++i) ASSERT_EQ(lib->AddCommand(3, &one, 0), 1);
  EXPECT_EQ(lib->AddCommand(3, &one, 0), 0);

  const Bytes big(200, 0x11), rest(55, 0x22);
  lib->AddCommand(4, nullptr, 0);
  ASSERT_EQ(lib->AddCommand(4, big.data(), 200), 1);
  // The refused command must leave the queue as it was: 200 + 53 = 253 bytes still go out. One
  // byte more is accepted by the queue but not by SendPacket, since 254 data bytes and the
  // checksum make length 255.
  EXPECT_EQ(lib->AddCommand(4, rest.data(), 56), 0) << "data reaching 256 bytes";
  ASSERT_EQ(lib->AddCommand(4, rest.data(), 53), 1);
  EXPECT_EQ(lib->SendPacket(4), 1) << "253 data bytes: length 254";
  ASSERT_EQ(lib->AddCommand(4, rest.data(), 1), 1);
  EXPECT_EQ(lib->SendPacket(4), 0) << "length 255";
  lib->AddCommand(5, nullptr, 0);
  EXPECT_EQ(lib->SendPacket(5), 0) << "empty queue";
}

TEST_F(JvsPacketTest, ReceivesTheReplyForNodeZeroAndSkipsEchoes) {
  Sent(1, {{0x20, 0x02, 0x02}});
  // The host's own request echoed on the bus, then the reply, split across reads.
  port->Arrive({0xE0, 0x01, 0x04, 0x20, 0x02, 0x02, 0x29, 0xE0, 0x00});
  // The reply's E0 00 came at the end of the previous arrival, so a packet has to be put together
  // across reads. Length 7 is six data bytes and the checksum after unescaping, though nine bytes
  // follow it on the wire.
  port->Arrive({0x07, 0x01, 0x01, 0x80, 0xD0, 0xDF, 0xD0, 0xCF, 0x00, 0x39});
  Bytes reply;
  ASSERT_EQ(Receive(&reply), 6);
  EXPECT_EQ(reply, (Bytes{0x01, 0x01, 0x80, 0xE0, 0xD0, 0x00}));
  EXPECT_TRUE(port->written.empty()) << "no resend request";
}

TEST_F(JvsPacketTest, ABadChecksumBringsTheResendRequestAndStatus3TheLastPacket) {
  const Bytes request = Sent(1, {{0x21, 0x02}});
  port->Arrive({0xE0, 0x00, 0x03, 0x01, 0x01, 0x06});  // checksum should be 05
  port->Arrive({0xE0, 0x00, 0x02, 0x03, 0x05});        // the device saw a bad checksum
  port->Arrive({0xE0, 0x00, 0x03, 0x01, 0x01, 0x05});
  Bytes reply;
  ASSERT_EQ(Receive(&reply), 2);
  // The bad checksum brings out 2F, the resend request, addressed to node 1. Status 3 then brings
  // out the original request, so sending 2F must not replace the packet that is kept for
  // repeating.
  Bytes expected = {0xE0, 0x01, 0x02, 0x2F, 0x32};
  expected.insert(expected.end(), request.begin(), request.end());
  EXPECT_EQ(port->written, expected);
}

TEST_F(JvsPacketTest, FiveFailuresRecoverAndTheSixthGivesUp) {
  Sent(1, {{0x11}});
  // An empty arrival stands for a read that brings nothing; each one costs a failure and a
  // five-byte resend request.
  for (int i = 0; i < 5; ++i) port->Arrive({});
  port->Arrive({0xE0, 0x00, 0x03, 0x01, 0x01, 0x05});
  Bytes reply;
  EXPECT_EQ(Receive(&reply), 2);
  EXPECT_EQ(port->written.size(), 5u * 5) << "five resend requests";

  // The count starts afresh with each receive, so it again takes six failures to give up. The good
  // reply queued behind them is never reached.
  for (int i = 0; i < 6; ++i) port->Arrive({});
  port->Arrive({0xE0, 0x00, 0x03, 0x01, 0x01, 0x05});
  EXPECT_EQ(Receive(&reply), -1);
}

TEST_F(JvsPacketTest, StatusBytesAndMalformedReplies) {
  Sent(1, {{0x11}});
  struct Case {
    const char* what;
    Bytes wire;
    int answer;
  };
  // Statuses 2 and 4 are handed to the caller as a reply of one byte, the status itself. An
  // undefined status, or a packet with only a checksum, fails the receive.
  const Case cases[] = {
      {"unknown command", {0xE0, 0x00, 0x02, 0x02, 0x04}, 1},
      {"overflow", {0xE0, 0x00, 0x02, 0x04, 0x06}, 1},
      {"status 0", {0xE0, 0x00, 0x02, 0x00, 0x02}, -1},
      {"status 5", {0xE0, 0x00, 0x02, 0x05, 0x07}, -1},
      {"no status byte", {0xE0, 0x00, 0x01, 0x01}, -1},
  };
  for (const Case& c : cases) {
    port->arrivals.clear();
    port->Arrive(c.wire);
    Bytes reply;
    EXPECT_EQ(Receive(&reply), c.answer) << c.what;
  }
  // Longer than the caller's buffer, and of no length: failed receives, then the reply.
  port->arrivals.clear();
  // The checksum 0B is right, so only the size fails this packet: length 6 means five data bytes
  // for a buffer of four.
  port->Arrive({0xE0, 0x00, 0x06, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0B});
  port->Arrive({0xE0, 0x00, 0x00});
  port->Arrive({0xE0, 0x00, 0x03, 0x01, 0x01, 0x05});
  Bytes reply;
  EXPECT_EQ(Receive(&reply, 4), 2);
  // Nothing has cleared the written bytes since Sent, so ten in all also shows that none of the
  // cases above asked for a resend.
  EXPECT_EQ(port->written.size(), 2u * 5) << "two resend requests";
}

TEST_F(JvsPacketTest, TheParserStoresWhatTheReplyHoldsAndNoMore) {
  JvsLib::Node* node = lib->GetNode(1);
  // Refills node 1's queue and parses a reply without the port. A reply does not name the commands
  // it answers, so the walk pairs its parts with the queued commands in order.
  auto walk = [&](std::initializer_list<Bytes> commands, const Bytes& reply) {
    lib->AddCommand(1, nullptr, 0);
    for (const Bytes& c : commands) lib->AddCommand(1, c.data(), uint32_t(c.size()));
    lib->WalkReply(1, reply.data(), int(reply.size()));
  };
  // Two players of 10 switches: the system byte and 2 x 2 bytes; two coin slots.
  node->pendingDecrease[0] = 3;
  // After the status byte each command's part starts with a report byte. The switches take 80 A1
  // A2 B1 B2, the decrease has its report alone, which clears the pending 3, and the coins are two
  // bytes each, high byte first.
  walk({{0x20, 0x02, 0x02}, {0x30, 0x01, 0x00, 0x03}, {0x21, 0x02}},
       {0x01, 0x01, 0x80, 0xA1, 0xA2, 0xB1, 0xB2, 0x01, 0x01, 0x40, 0x05, 0x00, 0x07});
  EXPECT_EQ(Bytes(node->switches, node->switches + 6), (Bytes{0x80, 0xA1, 0xA2, 0xB1, 0xB2, 0x00}));
  EXPECT_EQ(node->pendingDecrease[0], 0);
  EXPECT_EQ(node->coins[0], 0x4005);
  EXPECT_EQ(node->coins[1], 0x0007);

  // 4 players of 32 switches would be 16 bytes each: 16 stored, the coins behind still found.
  Bytes reply = {0x01, 0x01, 0x11};
  // The device sends 4 x 16 = 64 switch bytes. Values 0 to 15 land in switches[1] to switches[16],
  // behind the system byte, and the walk must still step over all 64 to find the coin report.
  for (int i = 0; i < 64; ++i) reply.push_back(uint8_t(i));
  reply.insert(reply.end(), {0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05});
  walk({{0x20, 0x04, 0x10}, {0x21, 0x05}}, reply);
  EXPECT_EQ(node->switches[0], 0x11);
  EXPECT_EQ(node->switches[16], 15);
  EXPECT_EQ(Bytes(node->coins, node->coins + 4), (Bytes{1, 2, 3, 4}));

  // A short reply stores nothing and ends the walk; a report other than 1 skips one byte.
  walk({{0x21, 0x02}}, {0x01, 0x01, 0x00, 0x09});
  // Two slots need four bytes and only 00 09 came, so not even the complete first slot is stored.
  EXPECT_EQ(node->coins[0], 1);
  walk({{0x20, 0x02, 0x02}, {0x21, 0x01}}, {0x01, 0x02, 0x01, 0x00, 0x08});
  EXPECT_EQ(node->switches[0], 0x11);
  EXPECT_EQ(node->coins[0], 8);
  walk({{0x77}, {0x21, 0x01}}, {0x01, 0x01, 0x01, 0x00, 0x09});
  EXPECT_EQ(node->coins[0], 8) << "an unknown command ends the walk";

  struct NodeZero {
    uint8_t command;
    int used;
  };
  const uint8_t interfaceReply[] = {0x01, 0x01, 0x5A, 0xA5};
  // Node 0 has its own command set. Parsing starts at offset 1, behind the status, and the answer
  // is the bytes used including the report: command 1 takes the report and two data bytes, so 3.
  // An unknown command answers -1.
  for (const NodeZero& c : {NodeZero{0, 1}, NodeZero{1, 3}, NodeZero{2, 2}, NodeZero{5, 1}, NodeZero{6, 2},
                            NodeZero{8, 2}, NodeZero{9, -1}})
    EXPECT_EQ(lib->ParseReply(0, &c.command, 1, interfaceReply, 1, 4), c.used) << int(c.command);
  EXPECT_EQ(lib->GetNode(0)->switches[0], 0x5A);
  EXPECT_EQ(lib->GetNode(0)->switches[1], 0xA5);
}

TEST_F(JvsPacketTest, IdentificationKeepsItsTextAndFeatureTable) {
  Bytes id = {0x01, 0x01};
  for (int i = 0; i < 300; ++i) id.push_back(uint8_t('A' + i % 26));
  lib->StoreIdentity(1, 0x10, id.data(), int(id.size()));
  // The 300 characters are cut to 255, and the text still ends with a zero.
  EXPECT_EQ(std::strlen(lib->ThreadIdentity(1).idText), 255u);

  const Bytes named = {0x01, 0x01, 'I', '/', 'O', 0x00};
  lib->StoreIdentity(1, 0x10, named.data(), int(named.size()));
  EXPECT_STREQ(lib->ThreadIdentity(1).idText, "I/O");
  const Bytes revision = {0x01, 0x01, 0x30};
  lib->StoreIdentity(1, 0x12, revision.data(), 3);
  EXPECT_EQ(lib->ThreadIdentity(1).jvsRevision, 0x30);

  // Behind status and report come records of four bytes, a code and three values, stored in the
  // row of that code. The record with code 0 does not end the list, as 02 and 12 behind it are
  // still found. The final 13 01 is only half a record.
  const Bytes features = {0x01, 0x01, 0x01, 0x02, 0x0D, 0x00, 0x00, 0x09, 0x09, 0x09, 0x02, 0x02,
                          0x00, 0x00, 0x40, 0x01, 0x01, 0x01, 0x12, 0x08, 0x00, 0x00, 0x13, 0x01};
  lib->StoreIdentity(1, 0x14, features.data(), int(features.size()));
  const JvsLib::Identity& identity = lib->ThreadIdentity(1);
  EXPECT_EQ(Bytes(identity.features[1], identity.features[1] + 4), (Bytes{0x01, 0x02, 0x0D, 0x00}));
  EXPECT_EQ(identity.features[2][1], 2);
  EXPECT_EQ(identity.features[0x12][1], 8);
  EXPECT_EQ(identity.features[0][0], 0) << "the end mark is skipped";
  EXPECT_EQ(identity.features[0x13][0], 0) << "a cut-off record is not stored";
}

}  // namespace
