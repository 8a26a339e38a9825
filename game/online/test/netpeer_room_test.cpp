// Four netpeer processes form a room over a hub on 127.0.0.1: a host, two members and a
// watcher who arrives once the match is locked. They join through the seat handshake and
// hold the same room, go from ready through the choices and the battle-start handshake to
// the report back after the result, and end back in the room, every member idle. Each
// peer's transcript names every action it finished and the room it held.
#include "game/online/test/netpeer_fixture.h"

namespace {

using namespace netpeertest;

// The room's four scripts, which the README runs by hand too.
const std::string kScripts = KS_TEST_SOURCE_DIR "/../../../tools/netpeer/room/";

TEST(NetpeerRoom, AHostTwoMembersAndAWatcherFormARoomPlayAMatchAndComeBackIdle) {
  host::online::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  ClearSignals();
  const char* const users[] = {"alba", "bram", "cato", "dana"};
  Netpeer peers[4];
  for (int n = 0; n < 4; ++n) ASSERT_TRUE(peers[n].Start(users[n], kScripts + users[n] + ".script", hub.Port()));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(peers[n].Wait(), 0) << users[n] << " stopped early, see its transcript";
  std::vector<std::string> alba = peers[0].Transcript(), bram = peers[1].Transcript(), cato = peers[2].Transcript(),
                           dana = peers[3].Transcript();

  for (const char* action : {"battle", "result", "back", "wait-idle"})
    for (const auto* lines : {&alba, &bram, &cato, &dana}) EXPECT_TRUE(Finished(*lines, action)) << action;
  EXPECT_TRUE(Finished(alba, "close"));
  EXPECT_TRUE(Finished(dana, "wait-closed"));

  // The messages each received (the first of a run from one sender) and its own states.
  EXPECT_TRUE(InOrder(alba, {"received 0x38", "received 0x0c", "state 2", "state 3", "state 9", "state 13", "state 14",
                             "state 1"}));
  for (const char* type : {"received 0x1a", "received 0x1d", "received 0x25", "received 0x26", "received 0x2d",
                           "received 0x2f"})
    EXPECT_TRUE(InOrder(alba, {type})) << "the host " << type;
  EXPECT_TRUE(InOrder(bram, {"received 0x3a", "received 0x11", "received 0x1b", "received 0x12", "received 0x1e",
                             "received 0x16", "received 0x28", "received 0x2e", "state 14", "state 1",
                             "received 0x3c"}));
  EXPECT_TRUE(InOrder(cato, {"received 0x3a", "received 0x11", "received 0x12", "received 0x16", "received 0x28",
                             "received 0x2e", "state 14", "state 1", "received 0x3c"}));
  EXPECT_TRUE(InOrder(dana, {"received 0x3a", "state 10", "received 0x27", "state 12", "received 0x2e", "state 14",
                             "state 1", "received 0x3c"}));
  EXPECT_TRUE(InOrder(dana, {"received 0x30"})) << "the fighters' profiles copied to the watcher";

  // The fighters' choices and the seeds the host drew reach every player.
  const std::vector<std::string> match = Data(alba, "match");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(Data(bram, "match"), match);
  EXPECT_EQ(Data(cato, "match"), match);

  // Once everyone joined, and again back in the room, all hold the host's room.
  const std::vector<std::string> host = Data(alba, "snapshot");
  ASSERT_EQ(host.size(), 2u);
  EXPECT_EQ(Data(bram, "snapshot"), host);
  EXPECT_EQ(Data(cato, "snapshot"), host);
  const std::vector<std::string> watcher = Data(dana, "snapshot");
  ASSERT_EQ(watcher.size(), 1u);
  EXPECT_EQ(watcher[0], host[1]) << "the watcher back in the room";
}

// A script that does not parse stops netpeer before it signs in (exit 2, the line named).
TEST(NetpeerRoom, AScriptLineThatDoesNotParseStopsThePeerBeforeItSignsIn) {
  for (const char* script : {"sign-in 5\njoin sideways 2\n", "join-room R1 sideways 2\n", "join-room R1 any\n",
                             "join-room R1 any two\n", "sign-in\n", "fly 3\n", "enter nine\n",
                             "block bram soon\n"}) {
    SCOPED_TRACE(script);
    Netpeer peer;
    ASSERT_TRUE(peer.Start("erin", WriteScript("erin", script), 1));
    EXPECT_EQ(peer.Wait(), 2);
  }
}

}  // namespace
