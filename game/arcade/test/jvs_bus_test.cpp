// The JVS library against the simulated board process: start-up, identification, cycles,
// failures and their repair, and Close from every state.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/arcade/jvs_lib.h"
#include "game/arcade/test/jvsboard_fixture.h"

namespace {

// Long enough that a busy machine never misses a reply the board sends; a dropped reply
// costs this much real time.
constexpr uint32_t kReadWaitMs = 500;
constexpr uint32_t kPatience = 1u << 30;

class JvsBusTest : public ::testing::Test {
 protected:
  // Starts a board with these arguments and opens the library on it.
  void Start(const std::vector<std::string>& arguments, JvsClock* clock = nullptr) {
    lib.Close();
    board.reset();
    virtualClock = JvsVirtualClock();
    board = std::make_unique<JvsBoardProcess>(arguments);
    ASSERT_TRUE(board->Started());
    lib.SetClock(clock ? clock : &virtualClock);
    lib.SetReadWait(kReadWaitMs);
    ASSERT_EQ(lib.Open("COM2"), 1);
    ASSERT_EQ(lib.GetStatus(), JvsLib::kStarting);
  }
  // The status once start-up has ended.
  int Started() {
    lib.WaitForStatus(kPatience, [](int s) { return s != JvsLib::kStarting; });
    return lib.Update();
  }
  // Queues one cycle and answers the status once it has ended.
  int Cycle() {
    lib.Update();
    lib.QueueRequests();
    lib.WaitForStatus(kPatience, [](int s) { return s != JvsLib::kRequested && s != JvsLib::kTransferring; });
    return lib.Update();
  }
  std::string Ask(const std::string& command) { return board->Command(command); }

  JvsVirtualClock virtualClock;
  std::unique_ptr<JvsBoardProcess> board;
  JvsLib lib;
};

TEST_F(JvsBusTest, ResetsAddressesAndIdentifiesOneOrTwoDevices) {
  struct Case {
    std::vector<std::string> arguments;
    int devices;
    uint8_t interface0, interface1;  // what node 0 answered (an echo answers nothing)
  };
  const Case cases[] = {
      {{"2:13:2"}, 1, 0xA5, 0x5A},
      {{"--echo", "2:13:2", "1:10:1:8"}, 2, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    Start(c.arguments);
    ASSERT_EQ(Started(), JvsLib::kReady);
    EXPECT_EQ(lib.GetDeviceCount(), c.devices);
    EXPECT_EQ(virtualClock.Slept(), 1000u) << "one reset";
    const JvsLib::Identity& id = lib.GetNode(1)->identity;
    EXPECT_STREQ(id.idText, "KESTRION JVS SIMULATOR;2P");
    EXPECT_EQ(id.commandRevision, 0x13);
    EXPECT_EQ(id.jvsRevision, 0x30);
    EXPECT_EQ(id.commRevision, 0x10);
    EXPECT_EQ((std::vector<uint8_t>(id.features[1], id.features[1] + 4)), (std::vector<uint8_t>{1, 2, 13, 0}));
    EXPECT_EQ(id.features[2][1], 2);
    if (c.devices == 2) {
      EXPECT_EQ(lib.GetNode(2)->identity.features[1][2], 10);
      EXPECT_EQ(lib.GetNode(2)->identity.features[0x12][1], 8);
    }
    lib.GetNode(0)->switches[0] = lib.GetNode(0)->switches[1] = 0;
    ASSERT_EQ(Cycle(), JvsLib::kReady);
    EXPECT_EQ(lib.GetNode(0)->switches[0], c.interface0);
    EXPECT_EQ(lib.GetNode(0)->switches[1], c.interface1);
    EXPECT_EQ(Ask("last 0"), "01 02");
    lib.Close();
    EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);
  }
}

TEST_F(JvsBusTest, ThirtyDevicesAreTheMostAndAnEmptyBusNeverResets) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    uint64_t slept;
  };
  const Case cases[] = {
      {{"30x1:8:0"}, JvsLib::kReady, 1000},
      {{"31x1:8:0"}, JvsLib::kTooManyDevices, 1000},
      {{"32x1:8:0"}, JvsLib::kTooManyDevices, 1000},
      {{}, JvsLib::kCommError, 10 * 1000},
  };
  for (const Case& c : cases) {
    Start(c.arguments);
    EXPECT_EQ(Started(), c.status) << c.arguments.size();
    EXPECT_EQ(virtualClock.Slept(), c.slept);
    if (c.status == JvsLib::kReady) {
      EXPECT_EQ(lib.GetDeviceCount(), 30);
    }
  }
}

TEST_F(JvsBusTest, CyclesReadSwitchesAndCoinsAndSendDecreasesAndOutputsOnlyWhenDue) {
  Start({"2:10:2:8"});
  ASSERT_EQ(Started(), JvsLib::kReady);
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  EXPECT_EQ(Ask("last 1"), "20 02 02 32 01 00 21 02") << "no decrease while none is pending";

  for (const char* c : {"press 1 0 0", "press 1 1 0", "press 1 1 9", "press 1 2 5", "coin 1 2 3", "unplug 1 1"})
    ASSERT_EQ(Ask(c), "ok");
  JvsLib::Node* node = lib.GetNode(1);
  node->outputs[0] = 0xE0;
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  EXPECT_EQ((std::vector<uint8_t>(node->switches, node->switches + 5)),
            (std::vector<uint8_t>{0x80, 0x80, 0x40, 0x04, 0x00}));
  EXPECT_EQ(node->coins[0], 0x8000);
  EXPECT_EQ(node->coins[1], 3);
  EXPECT_EQ(Ask("outputs 1"), "E0");

  node->pendingDecrease[1] = 2;
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  EXPECT_EQ(Ask("last 1"), "20 02 02 32 01 E0 30 02 00 02 21 02");
  EXPECT_EQ(node->pendingDecrease[1], 0) << "acknowledged";
  EXPECT_EQ(node->coins[1], 1);
  EXPECT_EQ(Ask("counter 1 2"), "1");
}

TEST_F(JvsBusTest, FailuresAreRepairedUpToFiveTimes) {
  Start({"1:8:1"});
  ASSERT_EQ(Started(), JvsLib::kReady);
  ASSERT_EQ(Ask("coin 1 1 5"), "ok");
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  JvsLib::Node* node = lib.GetNode(1);

  // A damaged reply is asked for again; a request the device saw damaged is sent again,
  // and its decrease is made once.
  ASSERT_EQ(Ask("garble 2"), "ok");
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  ASSERT_EQ(Ask("status 3"), "ok");
  node->pendingDecrease[0] = 1;
  ASSERT_EQ(Cycle(), JvsLib::kReady);
  EXPECT_EQ(Ask("counter 1 1"), "4");
  EXPECT_EQ(node->coins[0], 4);

  ASSERT_EQ(Ask("drop 5"), "ok");
  EXPECT_EQ(Cycle(), JvsLib::kReady);
  ASSERT_EQ(Ask("drop 6"), "ok");
  EXPECT_EQ(Cycle(), JvsLib::kCommError);
  EXPECT_EQ(Cycle(), JvsLib::kCommError) << "final until Close";
}

TEST_F(JvsBusTest, RefusedRequestsAndALostAddressEndTheBus) {
  for (const char* failure : {"status 2", "status 4", "lose 1"}) {
    Start({"1:8:1"});
    ASSERT_EQ(Started(), JvsLib::kReady);
    ASSERT_EQ(Cycle(), JvsLib::kReady);
    ASSERT_EQ(Ask(failure), "ok");
    EXPECT_EQ(Cycle(), JvsLib::kCommError) << failure;
    lib.Close();
  }
}

TEST_F(JvsBusTest, CloseEndsTheThreadInEveryState) {
  // In a reset sleep that only Close can end.
  JvsEndlessClock endless;
  Start({}, &endless);
  EXPECT_EQ(lib.Close(), 1);
  EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);

  // Ready, waiting for the host.
  Start({"1:8:1"});
  ASSERT_EQ(Started(), JvsLib::kReady);
  lib.Close();
  EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);

  // Waiting for replies that never come.
  Start({"1:8:1"});
  ASSERT_EQ(Started(), JvsLib::kReady);
  ASSERT_EQ(Ask("drop 1000"), "ok");
  lib.QueueRequests();
  lib.WaitForStatus(kPatience, [](int s) { return s == JvsLib::kTransferring; });
  lib.Close();
  EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);

  // Parked after a failure, and after too many devices.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"31x1:8:0"}}) {
    Start(arguments);
    EXPECT_LT(Started(), 0);
    lib.Close();
    EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);
  }
  EXPECT_EQ(lib.Update(), JvsLib::kClosed);
}

TEST_F(JvsBusTest, APortThatDoesNotOpenLeavesTheLibraryClosed) {
  unsetenv("KS_JVS_PORT");
  EXPECT_EQ(lib.Open("COM2"), 1);
  EXPECT_EQ(lib.GetStatus(), JvsLib::kClosed);
  // A pseudo-terminal without its side channel reads CTS as 1: the reset never succeeds.
  board = std::make_unique<JvsBoardProcess>(std::vector<std::string>{"1:8:1"});
  ASSERT_TRUE(board->Started());
  const std::string device = board->Setting().substr(0, board->Setting().find(','));
  setenv("KS_JVS_PORT", device.c_str(), 1);
  lib.SetClock(&virtualClock);
  lib.Open("COM2");
  EXPECT_EQ(Started(), JvsLib::kCommError);
  EXPECT_EQ(virtualClock.Slept(), 10u * 1000);
}

}  // namespace
