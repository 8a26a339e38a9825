// The leaderboard stand-ins: the board numbers of the score categories, the score upload's
// boards and values, and the offline reader and writer refusing every request.
#include <gtest/gtest.h>

#include <memory>

#include "game/online/ranking.h"

namespace {

// Category n from 0 to 18 gives board 24 + n, and the variant boards lie 41 higher, so 18 gives 42
// and 83. Negative categories fall back to the main boards 23 and 64.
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
  // The 64-bit total is passed as its low and high halves. 99999999999999 / 100000 is cut down to
  // 999999999, which fits a signed 32-bit score.
  const RankingUploadRequest* request =
      ranking->BuildScoreRequest(buffer, 0, uint32_t(total), uint32_t(total >> 32), 5, 3, 0);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->boardCount, 2u);
  EXPECT_EQ(request->boards[0].number, 23);
  // 24 + fighter 5. The fighter number also travels as detail 0, and its replace flag makes it
  // overwrite the stored one.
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
  // 250000 / 100000 = 2.5, cut to 2.
  EXPECT_EQ(request->blocks[0].score, 2);
  // Fighters run from 0 to 18. Here a number outside that range gives no request at all, unlike
  // the match upload, which falls back to fighter 0.
  EXPECT_EQ(ranking->BuildScoreRequest(buffer, 0, 1, 0, 19, 0, 0), nullptr) << "no such fighter";
  EXPECT_EQ(ranking->BuildScoreRequest(buffer, 0, 1, 0, -1, 0, 0), nullptr) << "no such fighter";
}

TEST(RankingTest, TheMatchUploadFillsSevenBoardsForTheOwnRecordOnly) {
  std::unique_ptr<GAMESTEAM_CRanking> ranking(GAME_CreateRanking());
  alignas(8) uint8_t buffer[ranking::kUploadBufferSize];
  EXPECT_EQ(ranking->BuildMatchRequest(buffer, false, 3, true, 1, 2, 3, 4), nullptr) << "another member's record";
  struct Case {
    int32_t fighter;
    bool won;
    // The rating board is 45 + fighter, so 3 gives 48, and the win board is 48 - 43 = 5. Fighters
    // 19 and -2 are out of range and land on fighter 0's boards, 45 and 2.
    int32_t fighterBoard;  // rating board; the win board is 43 less
  };
  for (Case c : {Case{3, true, 48}, Case{18, false, 63}, Case{19, true, 45}, Case{-2, false, 45}}) {
    const RankingUploadRequest* r = ranking->BuildMatchRequest(buffer, true, c.fighter, c.won, 7812997300ull, 1612, 640, 512);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->boardCount, 7u);
    const int32_t boards[7] = {43, 44, c.fighterBoard, 1, c.fighterBoard - 43, 21, 22};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(r->boards[i].number, boards[i]) << c.fighter << " board " << i;
    // The builder does not clamp; bringing the total into the signed range is left to the later
    // UploadScore step.
    EXPECT_EQ(r->blocks[0].score, 7812997300) << "the point total goes up whole";
    EXPECT_EQ(r->blocks[1].score, 640);
    EXPECT_EQ(r->blocks[1].details[0], 1612);
    EXPECT_EQ(r->blocks[1].replace[0], 1);
    EXPECT_EQ(r->blocks[2].score, 512);
    EXPECT_EQ(r->blocks[2].replace[0], 0);
    // Blocks 3 to 6 are the boards with running totals. They carry this match alone, a win in the
    // score or a loss in detail 0, and the add flag has the loss joined to the stored count.
    for (uint32_t i = 3; i < 7; ++i) {
      EXPECT_EQ(r->blocks[i].score, c.won ? 1 : 0) << i;
      EXPECT_EQ(r->blocks[i].details[0], c.won ? 0 : 1) << i;
      EXPECT_EQ(r->blocks[i].add[0], 1) << i;
      EXPECT_EQ(r->blocks[i].replace[0], 0) << i;
    }
  }
}

// The request touches detail 2 of the monthly board and nothing else. Its score of 0 adds no win
// when it is merged with the stored total.
TEST(RankingTest, TheMonthlyDetailReplacesDetailTwoUnlessModeOne) {
  std::unique_ptr<GAMESTEAM_CRanking> ranking(GAME_CreateRanking());
  alignas(8) uint8_t buffer[ranking::kUploadBufferSize];
  EXPECT_EQ(ranking->BuildMonthlyDetailRequest(buffer, false, 0, 5), nullptr);
  for (int32_t mode : {0, 1, 2}) {
    const RankingUploadRequest* r = ranking->BuildMonthlyDetailRequest(buffer, true, mode, 5);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->boardCount, 1u);
    EXPECT_EQ(r->boards[0].number, 21);
    EXPECT_EQ(r->blocks[0].score, 0);
    EXPECT_EQ(r->blocks[0].details[2], mode == 1 ? 0 : 5) << mode;
    // The flag is set in mode 1 too, so that mode writes a 0 over the stored detail instead of
    // leaving it alone.
    EXPECT_EQ(r->blocks[0].replace[2], 1);
    EXPECT_EQ(r->blocks[0].replace[0] + r->blocks[0].add[2], 0);
  }
}

TEST(RankingTest, OfflineEveryRequestFails) {
  std::unique_ptr<GAMESTEAM_CRanking> ranking(GAME_CreateRanking());
  RankingReadRequest read;
  // No platform is started in this file, so the offline reader and writer answer. Failure is
  // tested as "kFailed or above", since the exact code is not part of the promise. SetBoard hands
  // back the request it filled in, which lets it stand inside the call.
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
