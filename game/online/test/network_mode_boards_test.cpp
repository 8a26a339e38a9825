// The board a leaderboards menu's kind and filter name: the win, score, variant and rating
// families by fighter, the fixed monthly and point boards, any other kind by index, and
// nothing for a filter past the fighters or an index outside the table.
#include <gtest/gtest.h>

#include "game/online/network_board_queries.h"

namespace {

TEST(BoardKinds, EachKindAndIndexNameTheirBoard) {
  const struct {
    int32_t kind, index, board;
  } cases[] = {{0, 0, 1},  {0, 1, 2},   {0, 19, 20}, {0, 20, 0},  {1, 5, 21},  {2, 0, 23},  {2, 1, 24},
               {2, 19, 42}, {3, 0, 64}, {3, 19, 83}, {4, 3, 43},  {5, 0, 44},  {5, 1, 45},  {5, 19, 63},
               {5, -1, 0},  {6, 30, 30}, {9, 84, 0}, {9, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GAME_BoardOfKind(c.kind, c.index), c.board) << c.kind << " " << c.index;
}

}  // namespace
