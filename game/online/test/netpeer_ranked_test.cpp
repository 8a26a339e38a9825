// Two netpeer processes with ratings 300 and 600 run the ranked quick search over a hub on
// 127.0.0.1. Neither finds a room at first, so each hosts one and widens its window with
// time; once both windows reach the other's rating one joins the other's room and both go
// on to the pre-battle room, each naming the other as its opponent, get ready there and
// synchronise the match's start.
#include "game/online/test/netpeer_fixture.h"

namespace {

using namespace netpeertest;

TEST(NetpeerRanked, PlayersRated300And600MeetThroughTheQuickSearch) {
  host::online::hub::Hub hub;
  std::string error;
  ASSERT_TRUE(hub.Start(hubtest::TestHubOptions("hub"), &error)) << error;
  ClearSignals();
  // Short random times, as the title storage may deliver them, keep the widening quick:
  // a window of +-300 takes level 5 of the widening search (mode 3).
  const struct {
    const char* user;
    int psr;
  } players[] = {{"alba", 300}, {"bram", 600}};
  Netpeer peers[2];
  for (int n = 0; n < 2; ++n) {
    const std::string script = "sign-in 10\nsearch-times 20 40 1 2\nrank-quick " + std::to_string(players[n].psr) +
                               " 3\nrank-room 1\nsettle 240\n";
    ASSERT_TRUE(peers[n].Start(players[n].user, WriteScript(players[n].user, script), hub.Port()));
  }
  for (int n = 0; n < 2; ++n) EXPECT_EQ(peers[n].Wait(), 0) << players[n].user << " stopped early, see its transcript";
  const std::vector<std::string> alba = peers[0].Transcript(), bram = peers[1].Transcript();
  EXPECT_TRUE(Has(alba, "rating 300")) << Tail(alba, 20);
  EXPECT_TRUE(Has(bram, "rating 600")) << Tail(bram, 20);
  EXPECT_TRUE(Finished(alba, "rank-quick")) << Tail(alba, 20);
  EXPECT_TRUE(Finished(bram, "rank-quick")) << Tail(bram, 20);
  EXPECT_TRUE(Has(alba, "opponent bram"));
  EXPECT_TRUE(Has(bram, "opponent alba"));
  // In the pre-battle room both get ready and synchronise the start; each keeps the other
  // as its latest opponent.
  EXPECT_TRUE(Finished(alba, "rank-room")) << Tail(alba, 20);
  EXPECT_TRUE(Finished(bram, "rank-room")) << Tail(bram, 20);
  EXPECT_TRUE(Has(alba, "recent bram"));
  EXPECT_TRUE(Has(bram, "recent alba"));
  // The one that met the other in its own room or in the other's, at a wide enough level.
  for (const auto* lines : {&alba, &bram}) {
    const std::vector<std::string> level = Data(*lines, "level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_GE(std::stoi(level[0]), 5);
  }
}

}  // namespace
