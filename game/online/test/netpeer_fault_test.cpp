// Rooms between netpeer processes that lose a peer: a member killed (the host removes it
// after 301 silent frames, status bit 28), the host killed or silent while it keeps its
// lobby (the member leaves, bit 29), and
// cuts of the member's datagrams every few seconds, short ones healing before the silence
// limit and long ones not.
#include "game/online/test/netpeer_fixture.h"

namespace {

using namespace netpeertest;

const char* const kHost = R"(sign-in 5000
create Faults 6 0 0 1
signal room
wait-members 2
signal both-in
)";

const char* const kMember = R"(sign-in 777
wait-signal room
join player 2
wait-signal both-in
)";

class NetpeerFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
    ClearSignals();
  }
  host::online::hub::Hub hub;
  Netpeer host, member;
};

TEST_F(NetpeerFaults, AKilledMemberIsRemovedByItsHost) {
  ASSERT_TRUE(host.Start("alba", WriteScript("alba", std::string(kHost) + "wait-status 28\nwait-members 1\n"), hub.Port()));
  ASSERT_TRUE(member.Start("bram", WriteScript("bram", std::string(kMember) + "settle 100000\n"), hub.Port()));
  ASSERT_TRUE(WaitForSignal("both-in"));
  member.Kill();
  EXPECT_EQ(host.Wait(), 0);
  EXPECT_TRUE(Finished(host.Transcript(), "wait-members")) << "the room is back to the host alone";
}

TEST_F(NetpeerFaults, AMemberLeavesTheRoomOfAKilledHost) {
  ASSERT_TRUE(host.Start("alba", WriteScript("alba", std::string(kHost) + "settle 100000\n"), hub.Port()));
  ASSERT_TRUE(member.Start("bram", WriteScript("bram", std::string(kMember) + "wait-status 29\nwait-closed\n"), hub.Port()));
  ASSERT_TRUE(WaitForSignal("both-in"));
  host.Kill();
  EXPECT_EQ(member.Wait(), 0);
  EXPECT_TRUE(Finished(member.Transcript(), "wait-closed"));
}

TEST_F(NetpeerFaults, AMemberLeavesTheRoomOfAHostThatFallsSilent) {
  ASSERT_TRUE(host.Start("alba", WriteScript("alba", std::string(kHost) + "settle 100000\n"), hub.Port()));
  ASSERT_TRUE(member.Start("bram", WriteScript("bram", std::string(kMember) + "wait-status 29\nwait-closed\n"), hub.Port()));
  ASSERT_TRUE(WaitForSignal("both-in"));
  // Still signed in to the hub, still owning the lobby, but sending nothing.
  host.Pause(true);
  EXPECT_EQ(member.Wait(), 0);
  EXPECT_TRUE(Finished(member.Transcript(), "wait-closed"));
  host.Pause(false);
}

// The member's datagrams are cut every 3 s. With a keep-alive every 61 frames, a cut of c
// frames leaves the host up to (ceil(c / 61) + 1) x 61 frames without news: 168 frames at
// 240 Hz (700 ms) leave at most 244 and heal before the 301-frame limit, in ten seconds of
// room at least twice (a 200-frame cut can leave 305, so it drops the member in some
// phases); 2 s cuts always go past the limit, so the same room loses its member.
TEST_F(NetpeerFaults, APartitionShorterThanTheSilenceLimitDropsNobodyALongerOneDoes) {
  const struct {
    const char* faults;
    bool dropped;
  } cases[] = {{"partition=3000:700", false}, {"partition=3000:2000", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.faults);
    ClearSignals();
    Netpeer cutHost, cutMember;
    ASSERT_TRUE(cutHost.Start("alba", WriteScript("alba", std::string(kHost) + "settle 2400\n"), hub.Port()));
    ASSERT_TRUE(cutMember.Start("bram", WriteScript("bram", std::string(kMember) + "settle 2400\n"), hub.Port(), c.faults));
    EXPECT_EQ(cutHost.Wait(), 0);
    EXPECT_EQ(cutMember.Wait(), 0);
    const std::vector<std::string> alba = cutHost.Transcript(), bram = cutMember.Transcript();
    EXPECT_EQ(Has(alba, "status 28") || Has(bram, "status 29"), c.dropped);
  }
}

}  // namespace
