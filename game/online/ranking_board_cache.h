// The board cache of the leaderboard menus: the entries fetched of the board on show, kept
// in order of global rank, with the pages to fetch as the cursor moves, lookups by position
// and the player's own entry. Win boards (1-22) fill the win list, the others the main one.
#pragma once
#include <cstdint>
#include <vector>

#include "game/online/ranking_records.h"

struct GAME_CRankingCacheEntry {
  char name[32];
  uint64_t userId;
  uint8_t idBlock[128];  // the record's user id, attached-file handle and what follows
  int32_t globalRank;
  int32_t position;  // global rank − 1, or 0, 1, 2 ... in a friends list
  // Win boards: wins, losses, details 1 and 2. Other boards: details 0 and 1 (score
  // boards; a rating board's detail 0), then the 64-bit score in values 2 and 3.
  uint32_t values[4];
};

class GAME_CRanking {
 public:
  static constexpr uint32_t kLoaded = 1, kFetchFailed = 2, kFailureAcknowledged = 4;
  static constexpr uint32_t kFriendsKey = 1u << 16;
  static constexpr int32_t kPage = 30;
  static constexpr uint32_t kMaxRecords = 101;

  // A fetch NextPage asks for: a global range, or (friends) every friend.
  struct Fetch {
    int32_t start = 0;
    int32_t count = 0;
    bool friends = false;
  };

  virtual ~GAME_CRanking() = default;
  void SelectBoard(uint32_t key);
  // Starts the reader and selects the key; kBusy when the reader refused.
  int32_t StartFetch(uint32_t key, const RankingReadDetails& details);
  // Polls the reader and takes what came: kBusy, 0, or the failure.
  int32_t Collect();
  bool HasFailed() const { return (flags & kFetchFailed) != 0; }
  void AcknowledgeFailure();
  uint32_t LoadedKey() const { return loadedKey; }
  int32_t TotalCount(uint32_t key) const;
  int32_t OwnPosition(uint32_t key) const;
  void Reset();
  // Whether the cursor at `position` of board `key` needs a fetch, and which.
  bool NextPage(uint32_t key, int32_t position, Fetch* fetch) const;
  const GAME_CRankingCacheEntry* EntryAt(int32_t position) const;
  const GAME_CRankingCacheEntry* WinEntryAt(int32_t position) const;
  // Sets the own position to the entry's index + 1, 0 when the user is not cached.
  void FindOwnEntry(uint64_t userId);
  void ClearLists();
  // Keeps the entries whose position lies within max(centre − halfWidth, 0)..centre + halfWidth.
  void Trim(int32_t centre, int32_t halfWidth);
  // Takes a reader result (records end at the first of rank 0).
  void Ingest(const RankingEntry* records, uint32_t capacity, const RankingReadHead& head);

  uint32_t requestedKey = 0;
  uint32_t loadedKey = 0;
  int32_t totalCount = 0;
  int32_t ownPosition = 0;
  uint32_t flags = 0;
  std::vector<GAME_CRankingCacheEntry> mainList, winList;

 private:
  static bool IsWinBoard(uint32_t key) { return (key & 0xFFFF) >= 1 && (key & 0xFFFF) <= 22; }
  std::vector<GAME_CRankingCacheEntry>& ListOf(uint32_t key) { return IsWinBoard(key) ? winList : mainList; }
  const std::vector<GAME_CRankingCacheEntry>& ListOf(uint32_t key) const { return IsWinBoard(key) ? winList : mainList; }
  bool Cached(int32_t position) const;
};
