/*
 * Exercises the leaderboard cache without a server: made-up records are ingested, and the cache is
 * asked which page to fetch next for a cursor position. A board has to be selected before its
 * records go in, and the key, friends mark included, decides whether later questions concern the
 * loaded board. Positions count from 0 while global ranks count from 1, so position 25 is rank 26.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/online/ranking.h"

namespace {

// Records of the given global ranks, as the reader hands them (the list ends at rank 0).
std::vector<RankingEntry> Ranks(int32_t first, int32_t last) {
  // The extra zeroed record keeps a rank 0 at the end even when kMaxRecords are filled. A last
  // rank below the first gives an empty list. Id and score are derived from the rank, so an entry
  // can be traced back to it.
  std::vector<RankingEntry> records(GAME_CRanking::kMaxRecords + 1);
  for (int32_t r = first, i = 0; r <= last; ++r, ++i) {
    records[i] = RankingEntry{};
    records[i].globalRank = r;
    records[i].userId = uint64_t(1000 + r);
    records[i].columns[0].value = 5000 - r;
    records[i].name[0] = u'p';
  }
  return records;
}

void Load(GAME_CRanking* cache, uint32_t key, int32_t total, int32_t first, int32_t last) {
  cache->SelectBoard(key);
  RankingReadHead head{};
  head.board = int32_t(key & 0xFFFF);
  head.count = uint32_t(total);
  const std::vector<RankingEntry> records = Ranks(first, last);
  cache->Ingest(records.data(), GAME_CRanking::kMaxRecords, head);
}

TEST(RankingBoardCache, PagesAroundTheCursor) {
  // A position outside the cached ranks asks for a page starting 10 ranks before it: position 60
  // is rank 61, so 51, and never below 1. Scrolling down starts again at the last cached rank, 30
  // or 80. Scrolling up goes 30 back from the first one: 41 gives 11, and 11 is held at 1.
  struct Case {
    const char* what;
    int32_t total, first, last;  // what is cached (ranks; 0 0: nothing loaded)
    int32_t position;
    bool fetch;
    int32_t start;
  } cases[] = {
      {"nothing loaded, near rank 1: never below 1", 0, 0, 0, 0, true, 1},
      {"nothing loaded, further down", 0, 0, 0, 50, true, 41},
      {"an empty board", -1, 0, 0, 3, false, 0},
      {"a position not cached", 200, 1, 30, 60, true, 51},
      {"at the top with 21 below: enough", 200, 1, 30, 5, false, 0},
      {"scrolling down, 4 left below", 200, 1, 30, 25, true, 30},
      {"scrolling up, 5 left above", 200, 41, 80, 45, true, 11},
      {"scrolling down in the middle", 200, 41, 80, 62, true, 80},
      {"20 cached on both sides suppress fetches", 200, 41, 101, 70, false, 0},
      {"near the end, more above than below", 50, 21, 50, 45, false, 0},
      {"near the end, few above", 30, 11, 30, 11, true, 1},
      {"the whole board cached", 30, 1, 30, 15, false, 0},
  };
  for (const Case& c : cases) {
    GAME_CRanking cache;
    // A negative total loads a board with no entries, which is different from loading nothing: a
    // known empty board must not be fetched again, an unknown one must.
    if (c.total < 0) Load(&cache, 23, 0, 0, -1);
    else if (c.first) Load(&cache, 23, c.total, c.first, c.last);
    GAME_CRanking::Fetch fetch;
    EXPECT_EQ(cache.NextPage(23, c.position, &fetch), c.fetch) << c.what;
    if (c.fetch) {
      EXPECT_EQ(fetch.start, c.start) << c.what;
      EXPECT_EQ(fetch.count, 30) << c.what;
    }
  }
}

TEST(RankingBoardCache, IngestKeepsRankOrderSkipsRepeatsAndRenumbersFriends) {
  GAME_CRanking cache;
  Load(&cache, 43, 100, 31, 40);
  // The later load belongs in front of the earlier one, so entries are placed by rank and not
  // appended: 10 + 15 records less the 5 repeats make 20.
  Load(&cache, 43, 100, 21, 35);  // overlaps 31..35
  ASSERT_EQ(cache.mainList.size(), 20u);
  for (size_t i = 0; i < cache.mainList.size(); ++i) {
    EXPECT_EQ(cache.mainList[i].globalRank, int32_t(21 + i));
    EXPECT_EQ(cache.mainList[i].position, int32_t(20 + i));
  }
  EXPECT_EQ(cache.TotalCount(43), 100);
  EXPECT_EQ(cache.TotalCount(44), -1) << "another board is not loaded";
  EXPECT_EQ(cache.EntryAt(25)->values[2], uint32_t(5000 - 26)) << "the point board's score";
  EXPECT_STREQ(cache.EntryAt(25)->name, "p");
  cache.FindOwnEntry(1000 + 22);
  EXPECT_EQ(cache.ownPosition, 2);
  // Keeps positions 22 to 28, three on either side of 25.
  cache.Trim(25, 3);
  ASSERT_EQ(cache.mainList.size(), 7u);
  EXPECT_EQ(cache.mainList.front().position, 22);
  // A win board fills the win list; friends are numbered from 0 and counted.
  Load(&cache, 1 | GAME_CRanking::kFriendsKey, 999, 7, 9);
  ASSERT_EQ(cache.winList.size(), 3u);
  EXPECT_EQ(cache.WinEntryAt(2)->globalRank, 9);
  // For friends the total of 999 in the head is ignored and the 3 ingested records are counted.
  // Their ranks 7 to 9 sit at positions 0 to 2.
  EXPECT_EQ(cache.TotalCount(1 | GAME_CRanking::kFriendsKey), 3);
  GAME_CRanking::Fetch fetch;
  EXPECT_FALSE(cache.NextPage(1 | GAME_CRanking::kFriendsKey, 0, &fetch)) << "friends are fetched once";
  // Board 2 has a different key from the loaded board 1, so its friends still have to be fetched.
  EXPECT_TRUE(cache.NextPage(2 | GAME_CRanking::kFriendsKey, 0, &fetch));
  EXPECT_TRUE(fetch.friends);
  cache.Reset();
  EXPECT_EQ(cache.TotalCount(1 | GAME_CRanking::kFriendsKey), -1);
}

}  // namespace
