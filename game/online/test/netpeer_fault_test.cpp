// Rooms between netpeer processes that lose a peer or its datagrams: a member killed (the
// host removes it after 301 silent frames, status bit 28), the host killed or silent while
// it keeps its lobby (the member leaves, bit 29), cuts of 200 frames that heal and longer
// ones that do not, and fifty rooms that form, play a match and come back under random
// loss, bursts, duplicates, reordering and cuts on every peer.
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

// Datagrams are cut every 3 s for 833 ms: at most 200 frames at 240 Hz (a late frame
// runs later, never sooner). With keep-alives 61 frames apart such a cut could leave 305
// frames without news; the probes after two missed keep-alives bring it under the limit.
// Cuts of 2 s always go past it, so the same room loses its member.
TEST_F(NetpeerFaults, ACutOf200FramesDropsNobodyALongerOneDoes) {
  const struct {
    const char *hostFaults, *memberFaults;
    bool dropped;
  } cases[] = {{nullptr, "partition=3000:833", false},
               {"partition=3000:833,seed=5", "partition=3000:833", false},
               {nullptr, "partition=3000:2000", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hostFaults ? c.hostFaults : "-") + " / " + c.memberFaults);
    ClearSignals();
    Netpeer cutHost, cutMember;
    ASSERT_TRUE(cutHost.Start("alba", WriteScript("alba", std::string(kHost) + "settle 2400\n"), hub.Port(), c.hostFaults));
    ASSERT_TRUE(cutMember.Start("bram", WriteScript("bram", std::string(kMember) + "settle 2400\n"), hub.Port(), c.memberFaults));
    EXPECT_EQ(cutHost.Wait(), 0);
    EXPECT_EQ(cutMember.Wait(), 0);
    const std::vector<std::string> alba = cutHost.Transcript(), bram = cutMember.Transcript();
    EXPECT_EQ(Has(alba, "status 28") || Has(bram, "status 29"), c.dropped);
  }
}

// One room's three scripts: the host fights side 0, the first joiner side 1, the second
// joiner takes part in every phase; all report idle and leave together. The players go
// into the battle once the host waits for it too, as the match screens before the battle
// give them time to in the game (a start report that reaches the host before it enters the
// wait moves the reporter past the state the host waits for).
struct FaultRoom {
  std::string host, fighter, member;
};

FaultRoom FaultRoomScripts(const std::string& r) {
  const std::string battle = "wait-signal " + r + "-wait\nmatch\nbattle\nresult\nback\nwait-idle\n";
  FaultRoom room;
  room.host = "sign-in 5000\ncreate " + r + " 6 0 0 1\nsignal " + r + "-room\nwait-members 3\nready\nwait-locked\n" +
              "enter 2\nchoose 0 5 3\nenter 3\nenter 9\nsignal " + r + "-wait\n" + battle + "wait-signal " + r +
              "-f-idle\nwait-signal " + r + "-m-idle\nsignal " + r + "-done\n";
  room.fighter = "sign-in 777\nwait-signal " + r + "-room\njoin-room " + r + " player 2\nsignal " + r +
                 "-f-in\nready\nenter 2\nchoose 1 7 2\nenter 3\nstage 4 9\nenter 9\n" + battle + "signal " + r +
                 "-f-idle\nwait-signal " + r + "-done\n";
  room.member = "sign-in 300\nwait-signal " + r + "-f-in\njoin-room " + r + " any 0\nenter 2\nenter 3\nenter 9\n" +
                battle + "signal " + r + "-m-idle\nwait-signal " + r + "-done\n";
  return room;
}

// Fifty rooms, ten at a time on one hub, every peer's datagrams under its own seeded
// faults: 10 % loss, bursts of four, 5 % duplicates, 10 % held back behind the next
// datagram (up to 20 ms) and a cut of up to 120 frames every 4 s. Every room forms, plays
// its match and comes back idle with nobody dropped, and its three players hold the same
// choices and seeds.
TEST_F(NetpeerFaults, FiftyRoomsUnderRandomFaultsFormPlayAMatchAndHold) {
  constexpr int kRooms = 50, kAtOnce = 10;
  const char* const roles[] = {"h", "f", "m"};
  for (int first = 0; first < kRooms; first += kAtOnce) {
    ClearSignals();
    std::vector<Netpeer> peers(3 * kAtOnce);
    for (int r = first; r < first + kAtOnce; ++r) {
      const std::string name = "R" + std::to_string(r);
      const FaultRoom room = FaultRoomScripts(name);
      const std::string* scripts[] = {&room.host, &room.fighter, &room.member};
      for (int k = 0; k < 3; ++k) {
        const std::string user = roles[k] + std::to_string(r);
        const std::string faults = "loss=10,burst=1:4,dup=5,reorder=10,partition=4000:500,seed=" + std::to_string(1000 + 3 * r + k);
        ASSERT_TRUE(peers[3 * (r - first) + k].Start(user, WriteScript(user, *scripts[k]), hub.Port(), faults.c_str()));
      }
    }
    for (int r = first; r < first + kAtOnce; ++r) {
      std::vector<std::string> match;
      for (int k = 0; k < 3; ++k) {
        Netpeer& peer = peers[3 * (r - first) + k];
        const std::string user = roles[k] + std::to_string(r);
        const int exitCode = peer.Wait();
        const std::vector<std::string> lines = peer.Transcript();
        EXPECT_EQ(exitCode, 0) << user << " stopped early; its transcript ends:\n" << Tail(lines, 12);
        for (const char* dropped : {"status 28", "status 29", "status 60"}) EXPECT_FALSE(Has(lines, dropped)) << user;
        const std::vector<std::string> m = Data(lines, "match");
        if (k == 0) match = m;
        EXPECT_EQ(m, match) << user << " holds other choices or seeds than its host";
      }
    }
  }
}

}  // namespace
