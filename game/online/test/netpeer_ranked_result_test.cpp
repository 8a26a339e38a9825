// Two netpeer processes meet through the ranked quick search over a hub on 127.0.0.1, get
// ready in the pre-battle room and, after the match (side 0 won; netpeer fights none),
// each runs the result screen on its real online work with replays allowed to go up and
// the upload chosen. Each then reads back what the platform holds of it: its card
// "DCARD.UMS" with the new points, its ranked entries on the point and monthly boards, and
// the replay "ks.rep" attached to its monthly entry, downloaded whole and verified.
#include <algorithm>
#include <cstdio>
#include <set>

#include "game/online/test/netpeer_fixture.h"
#include "host/online/hub/hub_definitions.h"
#include "tools/kit/hub_definitions.h"

namespace ranked_result {

using namespace netpeertest;

TEST(NetpeerRankedResult, BothSidesResultsGoUpWithCardsRanksAndReplays) {
  host::online::hub::Hub hub;
  std::string error;
  host::online::hub::HubOptions options = hubtest::TestHubOptions("hub");
  options.definitions = {};  // the game's own boards, achievements and statistics
  ASSERT_TRUE(host::online::hub::ParseDefinitions(kit::HubDefinitionsText(), &options.definitions, &error)) << error;
  ASSERT_TRUE(hub.Start(options, &error)) << error;
  ClearSignals();
  const struct {
    const char* user;
    int psr;
  } players[] = {{"alba", 300}, {"bram", 600}};
  Netpeer peers[2];
  for (int n = 0; n < 2; ++n) {
    const std::string script = "sign-in 0\nsearch-times 20 40 1 2\nrank-quick " +
                               std::to_string(players[n].psr) + " 3\nrank-room 1 1\nresult-screen 0 1\n";
    ASSERT_TRUE(peers[n].Start(players[n].user, WriteScript(players[n].user, script), hub.Port()));
  }
  for (int n = 0; n < 2; ++n) EXPECT_EQ(peers[n].Wait(), 0) << players[n].user << " stopped early, see its transcript";
  std::set<int> sides, ranks;
  for (int n = 0; n < 2; ++n) {
    const std::vector<std::string> lines = peers[n].Transcript();
    ASSERT_TRUE(Finished(lines, "result-screen")) << Tail(lines, 30);
    const std::vector<std::string> result = Data(lines, "result"), card = Data(lines, "card"), board = Data(lines, "board"),
                                   replay = Data(lines, "replay");
    ASSERT_EQ(result.size(), 1u);
    int side = -1, answer = 0, choice = 0;
    unsigned won = 0, psr = 0;
    unsigned long long base = 0, total = 0;
    ASSERT_EQ(std::sscanf(result[0].c_str(), "side %d won %u base %llu total %llu psr %u answer %d choice %d", &side, &won,
                          &base, &total, &psr, &answer, &choice),
              7)
        << result[0];
    sides.insert(side);
    EXPECT_EQ(won, side == 0 ? 1u : 0u);
    // Two level-1 players: the winner gets 129, the loser 10.
    EXPECT_EQ(base, side == 0 ? 129u : 10u) << players[n].user;
    EXPECT_EQ(answer, 2) << "the own monthly entry was there and replays may go up";
    EXPECT_EQ(choice, 1);
    ASSERT_EQ(card.size(), 1u);
    EXPECT_EQ(card[0], "points " + std::to_string(total) + " verified 1 rated 1") << "the card carries the new total and rating";
    ASSERT_EQ(board.size(), 2u);
    int number = 0, rank = 0;
    long long score = 0;
    unsigned count = 0;
    ASSERT_EQ(std::sscanf(board[0].c_str(), "%d rank %d score %lld of %u", &number, &rank, &score, &count), 4);
    EXPECT_EQ(number, 43);
    EXPECT_EQ(score, std::min<long long>(static_cast<long long>(total), 2147483647)) << "the point total";
    EXPECT_GE(rank, 1);
    ranks.insert(rank);
    ASSERT_EQ(std::sscanf(board[1].c_str(), "%d rank %d score %lld of %u", &number, &rank, &score, &count), 4);
    EXPECT_EQ(number, 21);
    EXPECT_GE(rank, 1) << "on this month's board";
    EXPECT_EQ(score, side == 0 ? 1 : 0) << "the monthly wins";
    EXPECT_EQ(replay, std::vector<std::string>{"download 1 same 1"}) << "ks.rep stands with the monthly entry";
  }
  EXPECT_EQ(sides, (std::set<int>{0, 1})) << "one fought each side";
  EXPECT_EQ(ranks, (std::set<int>{1, 2})) << "both on the point board, one above the other";
}

}  // namespace ranked_result
