// The leaderboard stand-ins: the board numbers of the score categories, the score upload's
// boards and values, and the offline reader and writer refusing every request.
#include <gtest/gtest.h>

#include <memory>

#include "game/online/ranking.h"

namespace {

TEST(RankingTest, CategoriesMapToTheirBoards) {
  const struct {
    int32_t category;
    int32_t board;
    int32_t variantBoard;
  } cases[] = {{-1, 23, 64}, {0, 24, 65}, {18, 42, 83}, {-7, 23, 64}};
  for (const auto& c : cases) {
    EXPECT_EQ(GAME_GetRankingCategoryBoard(c.category), c.board) << c.category;
    EXPECT_EQ(GAME_GetRankingCategoryBoardEx(c.category), c.variantBoard) << c.category;
  }
}

TEST(RankingTest, TheUploadCarriesTheTotalInUnitsOf100000OnTheMainAndFighterBoards) {
  std::unique_ptr<GAMESTEAM_CRanking> ranking(GAME_CreateRanking());
  alignas(8) uint8_t buffer[ranking::kUploadBufferSize];
  const uint64_t total = 99999999999999ull;
  const RankingUploadRequest* request =
      ranking->BuildScoreRequest(buffer, 0, uint32_t(total), uint32_t(total >> 32), 5, 3, 0);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->boardCount, 2u);
  EXPECT_EQ(request->boards[0].number, 23);
  EXPECT_EQ(request->boards[1].number, 29);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(request->blocks[i].score, 999999999);
    EXPECT_EQ(request->blocks[i].details[0], 5);
    EXPECT_EQ(request->blocks[i].details[1], 3);
    EXPECT_EQ(request->blocks[i].replace[0], 1);
    EXPECT_EQ(request->blocks[i].replace[1], 1);
  }
  request = ranking->BuildVariantRequest(buffer, 0, 250000, 0, 0, 0, 1);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->boards[0].number, 64);
  EXPECT_EQ(request->boards[1].number, 65);
  EXPECT_EQ(request->blocks[0].score, 2);
  EXPECT_EQ(ranking->BuildScoreRequest(buffer, 0, 1, 0, 19, 0, 0), nullptr) << "no such fighter";
  EXPECT_EQ(ranking->BuildScoreRequest(buffer, 0, 1, 0, -1, 0, 0), nullptr) << "no such fighter";
}

TEST(RankingTest, OfflineEveryRequestFails) {
  std::unique_ptr<GAMESTEAM_CRanking> ranking(GAME_CreateRanking());
  RankingReadRequest read;
  EXPECT_GE(ranking->GetReader()->Read(*ranking->SetBoard(&read, 23)), ranking::kFailed);
  EXPECT_EQ(read.board, 23);
  RankingEntry entry{};
  RankingReadHead head{};
  EXPECT_GE(ranking->GetReader()->GetResult(&entry, 1, &head), ranking::kFailed);
  RankingUploadRequest upload{};
  EXPECT_GE(ranking->GetWriter()->Write(upload), ranking::kFailed);
  EXPECT_GE(ranking->GetWriter()->GetResult(), ranking::kFailed);
}

}  // namespace
