// Two netpeer processes with ratings 300 and 600 run the ranked quick search over a hub on
// 127.0.0.1. Neither finds a room at first, so each hosts one and widens its window with
// time; once both windows reach the other's rating one joins the other's room and both go
// on to the pre-battle room, each naming the other as its opponent, get ready there and
// synchronise the match's start. alba gets ready at once; bram, whose replay may not go
// up, leaves it to the window's countdown, so the start waits for bram's time-up.
#include <algorithm>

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
    const char* room;  // upload allowed, ready at once
  } players[] = {{"alba", 300, "1 1"}, {"bram", 600, "0 0"}};
  Netpeer peers[2];
  for (int n = 0; n < 2; ++n) {
    const std::string script = "sign-in 10\nsearch-times 20 40 1 2\nrank-quick " + std::to_string(players[n].psr) +
                               " 3\nrank-room " + players[n].room + "\nsettle 240\n";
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
  // The pre-battle window's events: its countdown posts time-up once on each machine, the
  // window kept running after the start; only bram's, with the upload option off, posts
  // the upload refusal, at its opening. bram got ready only through time-up, and its
  // refusal reached the room before the start.
  const auto posted = [](const std::vector<std::string>& lines, const std::string& code) {
    return std::count(lines.begin(), lines.end(), "posted " + code);
  };
  EXPECT_EQ(posted(alba, "58"), 1) << Tail(alba, 30);
  EXPECT_EQ(posted(bram, "58"), 1) << Tail(bram, 30);
  EXPECT_EQ(posted(alba, "59"), 0);
  EXPECT_EQ(posted(bram, "59"), 1);
  EXPECT_EQ(posted(alba, "56"), 1);
  EXPECT_EQ(posted(bram, "56"), 0);
  EXPECT_TRUE(InOrder(bram, {"rank-room", "posted 59", "posted 58", "rank-room done"})) << Tail(bram, 30);
  EXPECT_TRUE(Has(bram, "room step phase 1 start 1 request 0 confirm 1 error 0")) << Tail(bram, 30);
  // The room both saw at the start: both sides ready (bits 2 and 3) and exactly one side's
  // upload refused (bit 0 or 1), bram's, whichever side it fights on.
  for (const auto* lines : {&alba, &bram}) {
    const std::vector<std::string> marks = Data(*lines, "marks");
    ASSERT_EQ(marks.size(), 1u);
    const int low = std::stoi(marks[0], nullptr, 16) & 0x0f;
    EXPECT_TRUE(low == 0x0d || low == 0x0e) << marks[0];
  }
  // The one that met the other in its own room or in the other's, at a wide enough level.
  for (const auto* lines : {&alba, &bram}) {
    const std::vector<std::string> level = Data(*lines, "level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_GE(std::stoi(level[0]), 5);
  }
}

}  // namespace
