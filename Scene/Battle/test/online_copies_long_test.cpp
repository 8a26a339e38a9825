// Long matches between two copies of the game over a hub on 127.0.0.1, each a process of
// its own fighting the sample fighters in lock-step: without any loss, through cuts of
// 200 frames in one copy's datagrams, and with the copies at 60 and 50 frames a second,
// where the slower one's stalls raise the delay, on both at the same frames. Every match
// ends with both hash logs equal line for line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "Scene/Battle/test/online_copies_fixture.h"
#include "engine/core/net_packet_queue.h"
#include "host/online/client.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace onlinecopies;
using roomcopies::Copy;

struct LongMatch {
  const char* name;
  int hostRate, guestRate;  // frames a second
  uint32_t partitionEveryMs, partitionMs;  // cuts in the host's datagrams
  bool delayMustRise;  // elsewhere the delay may rise too: one frame is 4 ms at 240
};

void PrintTo(const LongMatch& m, std::ostream* os) { *os << m.name; }

const LongMatch kMatches[] = {
    {"NoLoss", 240, 240, 0, 0, false},
    // 200 frames at 240 a second, well inside the 300-frame silence limit.
    {"CutsOf200Frames", 240, 240, 6000, 833, false},
    {"At60And50FramesASecond", 60, 50, 0, 0, true},
};

void Cut(const LongMatch& m) {
  host::online::FaultConfig faults;
  faults.partitionEveryMs = m.partitionEveryMs;
  faults.partitionMs = m.partitionMs;
  host::online::LanClient()->Peers().ConfigureFaults(faults);
}

class OnlineCopiesLong : public ::testing::TestWithParam<LongMatch> {};

TEST_P(OnlineCopiesLong, BothCopiesSeeTheSameBattleToItsEnd) {
  const LongMatch& m = GetParam();
  Forked guest;
  ASSERT_TRUE(guest.Fork([&m](int portFd, int reportFd, int goFd) {
    Copy copy;
    if (!copy.Start(ReadPort(portFd), "bram", "xdg-bram", m.guestRate)) return 2;
    if (!copy.SignIn(777)) return 3;
    if (const int failed = roomcopies::FindAndJoin(copy)) return failed;
    if (const int failed = ToTheBattleWait(copy, 1)) return failed;
    if (!FightOnline(copy, "bram", 2).finished) return 30;
    if (write(reportFd, "f", 1) != 1) return 31;
    // Answers what the host still misses until it has compared.
    return UntilSignal(copy, goFd, 'g') ? 0 : 32;
  }));
  hubtest::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  ASSERT_TRUE(guest.SendPort(hub.Port()));
  Copy copy;
  ASSERT_TRUE(copy.Start(hub.Port(), "alba", "xdg-alba", m.hostRate));
  ASSERT_TRUE(copy.SignIn(5000));
  ASSERT_EQ(roomcopies::StartHostRoom(), 0);
  ASSERT_TRUE(copy.Until(kNetCreateDone));
  ASSERT_TRUE(copy.Until(kNetMemberJoined));
  ASSERT_EQ(ToTheBattleWait(copy, 0), 0);
  Cut(m);
  const RunResult own = FightOnline(copy, "alba", 1);
  const uint64_t partitioned = host::online::LanClient()->Peers().Faults().partitioned;
  roomcopies::SendWithoutFaults();
  ASSERT_TRUE(own.finished) << own.hashes.size() << " battle frames";
  EXPECT_GE(own.roundStarts.size(), 2u);
  if (m.partitionMs) {
    EXPECT_GT(partitioned, 0u) << "datagrams cut";
  }
  // The guest may still be playing: this copy answers what it misses meanwhile.
  ASSERT_TRUE(guest.AwaitReport(copy, 'f')) << "the guest's match";
  const std::vector<std::string> alba = ReadLines(HashLogOf("alba")), bram = ReadLines(HashLogOf("bram"));
  EXPECT_EQ(alba.size(), own.hashes.size());
  EXPECT_EQ(FirstDifferentLine(alba, 0, bram, 0), -1) << "the first battle frame whose hash differs";
  const std::vector<std::string> raised = ReadLines(DelaysOf("alba"));
  EXPECT_EQ(raised, ReadLines(DelaysOf("bram"))) << "the delay rose on both at the same frames";
  if (m.delayMustRise) {
    EXPECT_FALSE(raised.empty()) << "the slower copy's stalls raised the delay";
  }
  ASSERT_TRUE(guest.Tell('g'));
  const int failed = guest.Exit();
  EXPECT_EQ(failed, 0) << "the guest failed at its step " << failed;
  VX_NetPacketQueue::Free();
  copy.Stop();
}

INSTANTIATE_TEST_SUITE_P(Matches, OnlineCopiesLong, ::testing::ValuesIn(kMatches),
                         [](const ::testing::TestParamInfo<LongMatch>& info) { return std::string(info.param.name); });

}  // namespace
