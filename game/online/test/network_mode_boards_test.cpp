// The network-mode work's leaderboard pages by hand from their rules: the board each kind
// and index name, a failed fetch holding every request until it is acknowledged, the jump
// to the own rank (and its word cleared when the read is refused), friends pages, and the
// entries as the leaderboards menu reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "game/online/network_mode.h"
#include "game/online/ranking.h"
#include "game/online/search_results.h"

namespace {

// A board of `total` players ranked 1..total: wins 100 - rank, losses rank, detail 2 the
// unfinished matches; score boards carry the fighter in detail 0 and a 64-bit score.
class PagedBoard : public VX_CRankingReader {
 public:
  PagedBoard() { VX_CRankingReader::Install(this); }
  ~PagedBoard() override { VX_CRankingReader::Install(nullptr); }

  int32_t Read(const RankingReadRequest& request) override {
    reads.push_back(request);
    if (!starts.empty()) {
      const int32_t answer = starts.front();
      starts.pop_front();
      return answer;
    }
    return 0;
  }
  int32_t GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) override {
    if (!polls.empty()) {
      const int32_t answer = polls.front();
      polls.pop_front();
      if (answer != 0) return answer;
    }
    const RankingReadRequest& r = reads.back();
    *head = RankingReadHead{};
    head->board = r.board;
    head->count = uint32_t(total);
    int32_t first = int32_t(r.details.rangeStart), count = int32_t(r.details.rangeCount);
    if (r.details.flags & RankingReadDetails::kOwnEntry) first = ownRank, count = 1, head->firstRank = ownRank;
    if (r.details.flags & RankingReadDetails::kFriends) first = 1, count = 3, head->count = 3;
    uint32_t n = 0;
    for (int32_t rank = first; rank < first + count && rank <= total && n + 1 < capacity; ++rank, ++n) {
      RankingEntry& e = entries[n];
      e = RankingEntry{};
      e.globalRank = rank;
      e.name[0] = u'P', e.name[1] = char16_t(u'0' + rank % 10);
      e.userId = 1000 + uint64_t(rank);
      e.fileHandle = rank == 1 ? 77 : 0;
      e.columns[0].value = r.board <= 22 ? 100 - rank : (int64_t(5) << 32) + rank;
      e.columns[1].value = r.board <= 22 ? rank : 7;  // losses, or the fighter
      e.columns[3].value = 2;                         // detail 2
    }
    entries[n].globalRank = 0;
    return 0;
  }

  int32_t total = 200;
  int32_t ownRank = 57;
  std::deque<int32_t> starts, polls;
  std::vector<RankingReadRequest> reads;
};

class Boards : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  static void Fresh() {
    GAME_CNetworkModeWork* w = GAME_GetNetworkModeWork();
    w->ranking->ClearLists();
    w->ranking->Reset();
    w->ranking->flags = 0;
    w->ranking->requestedKey = w->ranking->loadedKey = 0;
    w->boardFetching = 0;
    w->ownPageFetched = 0;
    w->useCachedPage = 0;
  }
  GAME_CNetworkModeWork& work = *GAME_GetNetworkModeWork();
  PagedBoard board;
};

TEST(BoardKinds, EachKindAndIndexNameTheirBoard) {
  const struct {
    int32_t kind, index, board;
  } cases[] = {{0, 0, 1},  {0, 1, 2},   {0, 19, 20}, {0, 20, 0},  {1, 5, 21},  {2, 0, 23},  {2, 1, 24},
               {2, 19, 42}, {3, 0, 64}, {3, 19, 83}, {4, 3, 43},  {5, 0, 44},  {5, 1, 45},  {5, 19, 63},
               {5, -1, 0},  {6, 30, 30}, {9, 84, 0}, {9, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GAME_CNetworkModeWork::BoardOfKind(c.kind, c.index), c.board) << c.kind << " " << c.index;
}

TEST_F(Boards, APageIsFetchedTakenInAndReadAsEntries) {
  EXPECT_EQ(work.IsBoardBusy(), 1);
  work.RequestBoard(0, 0, 0, 0);
  ASSERT_EQ(board.reads.size(), 1u);
  EXPECT_EQ(board.reads[0].board, 1);
  EXPECT_EQ(board.reads[0].details.rangeStart, 1u) << "never below rank 1";
  EXPECT_EQ(board.reads[0].details.flags, 0u);
  EXPECT_EQ(work.GetBoardEntryCount(), -1);
  board.polls = {ranking::kBusy};
  work.RequestBoard(0, 0, 0, 0);
  EXPECT_EQ(work.IsBoardBusy(), 1) << "still on its way";
  work.RequestBoard(0, 0, 0, 0);
  EXPECT_EQ(work.IsBoardBusy(), 0);
  EXPECT_EQ(work.GetBoardEntryCount(), 200);
  EXPECT_EQ(board.reads.size(), 1u) << "the cached neighbourhood needs no fetch";

  GAME_CBoardEntry e;
  ASSERT_TRUE(work.GetBoardEntry(0, &e));
  EXPECT_EQ(e.state, GAME_CBoardEntry::kReady);
  EXPECT_EQ(e.position, 0);
  EXPECT_STREQ(e.name, "P1");
  EXPECT_EQ(e.value, 99u);
  EXPECT_EQ(e.losses, 1u);
  EXPECT_FLOAT_EQ(e.winRate, 99.0f);
  EXPECT_EQ(e.replayHandle, 77u);
  EXPECT_EQ(e.incompleter, 0);
  EXPECT_FALSE(work.GetBoardEntry(150, &e)) << "not cached";
  EXPECT_EQ(e.state, GAME_CBoardEntry::kLoading);

  work.RequestBoard(150, 0, 0, 0);
  ASSERT_EQ(board.reads.size(), 2u);
  EXPECT_EQ(board.reads[1].details.rangeStart, 141u);
  EXPECT_EQ(board.reads[1].details.rangeCount, 30u);

  work.RequestBoard(0, 2, 3, 0);  // take the page in, then the score board of fighter 2
  work.RequestBoard(0, 2, 3, 0);
  EXPECT_EQ(board.reads.back().board, 26);
  work.RequestBoard(0, 2, 3, 0);
  ASSERT_TRUE(work.GetBoardEntry(4, &e));
  EXPECT_EQ(e.fighter, 7);
  EXPECT_EQ(e.value, (uint64_t(5) << 32) + 5);
  EXPECT_EQ(e.replayHandle, 0u) << "replays hang on the win boards only";
}

TEST_F(Boards, AWinBoardPlayerWithTooManyUnfinishedMatchesIsMarked) {
  board.total = 100;
  work.RequestBoard(99, 0, 0, 0);
  work.RequestBoard(99, 0, 0, 0);
  GAME_CBoardEntry e;
  ASSERT_TRUE(work.GetBoardEntry(99, &e));  // 0 wins, 100 losses, 2 unfinished
  EXPECT_EQ(e.value, 0u);
  EXPECT_FLOAT_EQ(e.winRate, 0.0f);
  EXPECT_EQ(e.incompleter, 0) << "110 x 100 / 112 = 98";
  EXPECT_EQ(GAME_IsIncompleter(2, 0), 1) << "no games and two unfinished: 1000 / 12 = 83";
  EXPECT_EQ(GAME_IsIncompleter(1, 0), 0) << "one unfinished: 1000 / 11 = 90";
}

TEST_F(Boards, AFailedFetchHoldsEveryRequestUntilAcknowledged) {
  board.polls = {ranking::kFailed};
  work.RequestBoard(0, 4, 0, 0);
  work.RequestBoard(0, 4, 0, 0);
  EXPECT_EQ(work.IsBoardBusy(), 2);
  GAME_CBoardEntry e;
  EXPECT_FALSE(work.GetBoardEntry(0, &e));
  EXPECT_EQ(e.state, GAME_CBoardEntry::kError);
  work.RequestBoard(0, 4, 0, 0);
  EXPECT_EQ(board.reads.size(), 1u) << "nothing while the failure stands";
  work.CancelBoard();
  EXPECT_EQ(work.IsBoardBusy(), 1);
  work.RequestBoard(0, 4, 0, 0);
  EXPECT_EQ(board.reads.size(), 2u) << "acknowledged: the next request retries";
  EXPECT_EQ(board.reads.back().board, 43);
}

TEST_F(Boards, TheOwnRankJumpReadsAroundThePlayerOnceAndARefusalClearsIt) {
  work.SetBoardCached();
  work.RequestBoard(0, 5, 0, 0);
  ASSERT_EQ(board.reads.size(), 1u);
  EXPECT_EQ(board.reads[0].board, 44);
  EXPECT_EQ(board.reads[0].details.flags, RankingReadDetails::kOwnEntry);
  work.RequestBoard(0, 5, 0, 0);
  EXPECT_EQ(work.ranking->OwnPosition(44), 57);
  work.RequestBoard(0, 5, 0, 0);
  EXPECT_EQ(board.reads.size(), 1u) << "the page around the player came";
  EXPECT_EQ(work.useCachedPage, 1u) << "the menu clears it after its jump";

  work.ClearBoardCached();
  work.SetBoardCached();
  board.starts = {ranking::kBusy};
  work.RequestBoard(0, 0, 0, 0);
  EXPECT_EQ(work.useCachedPage, 0u) << "a read that cannot be made clears the word";
  EXPECT_EQ(board.reads.back().details.flags, RankingReadDetails::kOwnEntry);
}

TEST_F(Boards, AFriendsPageIsKeptApartFromTheGlobalPages) {
  work.RequestBoard(0, 0, 0, 1);
  ASSERT_EQ(board.reads.size(), 1u);
  EXPECT_EQ(board.reads[0].details.flags, RankingReadDetails::kFriends);
  work.RequestBoard(0, 0, 0, 1);
  EXPECT_EQ(work.GetBoardEntryCount(), 3);
  EXPECT_EQ(work.ranking->LoadedKey(), 1u | GAME_CRanking::kFriendsKey);
  work.RequestBoard(0, 0, 0, 1);
  EXPECT_EQ(board.reads.size(), 1u) << "a friends page is fetched once";
  work.RequestBoard(0, 0, 0, 0);
  EXPECT_EQ(work.IsBoardBusy(), 1) << "the global page is another board";
  EXPECT_EQ(board.reads.back().details.flags, 0u);
}

}  // namespace
