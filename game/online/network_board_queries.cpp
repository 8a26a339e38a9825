/*
 * Serves the leaderboards menu from the ranking cache, with one server read in flight at a time.
 * RequestBoard is written to be called repeatedly: a call collects the running read, notes which
 * board is wanted in boardKey, then starts at most one new read, for the player's own entry or for
 * a page. The other queries start nothing; they look up boardKey in the cache and report loading
 * until its total count is known. boardFetching and useCachedPage carry the progress from one call
 * to the next.
 */
#include "game/online/network_board_queries.h"

#include <cstring>

#include "engine/core/friend_list.h"
#include "game/online/network_mode.h"
#include "game/online/ranking.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_records.h"
#include "game/online/search_results.h"

namespace {

constexpr int32_t kBoardWinAll = 1, kBoardMonthlyWins = 21, kBoardPoints = 43, kBoardRatingAll = 44, kBoardLastWins = 22;
enum : uint32_t { kBoardNotFetching = 0, kBoardFetchingPage = 1, kBoardFetchingOwn = 2 };

// Boards 1 to 22 share one value layout and cache: the wins family takes 1 to 20, monthly wins 21
// and the last one 22.
bool IsWinBoardNumber(int32_t board) { return board >= kBoardWinAll && board <= kBoardLastWins; }

// Index 0 the family's board over all fighters, n the board of fighter n - 1; 0 past them.
int32_t FamilyBoard(int32_t allBoard, int32_t index) {
  // With 19 fighters a family spans 20 consecutive numbers, so rating index 19 gives 44 + 19 = 63.
  constexpr int32_t kFighters = 19;
  if (index < 0 || index > kFighters) return 0;
  return allBoard + index;
}

// Null while the total count is negative, so an entry is not looked up before the board's size is
// known. The low 16 bits of the key are the board number; the friends bit must stay above them.
const GAME_CRankingCacheEntry* CachedBoardEntry(const GAME_CRanking& cache, uint32_t key, int32_t index) {
  if (cache.TotalCount(key) < 0) return nullptr;
  const int32_t board = int32_t(key & 0xFFFF);
  return IsWinBoardNumber(board) ? cache.WinEntryAt(index) : cache.EntryAt(index);
}

}  // namespace

int32_t GAME_BoardOfKind(int32_t kind, int32_t index) {
  switch (kind) {
    case 0:
      return FamilyBoard(kBoardWinAll, index);
    case 1:
      return kBoardMonthlyWins;
    case 2:
      return FamilyBoard(ranking::kMainScoreBoard, index);
    case 3:
      return FamilyBoard(ranking::kMainVariantBoard, index);
    case 4:
      return kBoardPoints;
    case 5:
      return FamilyBoard(kBoardRatingAll, index);
    default:
      return index > 0 && index < GAME_CRankingBoard::kCount ? index : 0;
  }
}

void GAME_CNetworkModeWork::RequestBoard(int32_t startRank, int32_t kind, int32_t index, int32_t friendsOnly) {
  if (!ranking) return;
  const int32_t board = GAME_BoardOfKind(kind, index);
  if (board == 0) return;
  const uint32_t key = uint32_t(board) | (friendsOnly ? GAME_CRanking::kFriendsKey : 0u);
  // While a read is busy the call ends before boardKey changes, so the queries go on answering for
  // the earlier board. Once collected, the same call goes on to start the next read.
  if (boardFetching) {
    const int32_t result = ranking->Collect();
    if (result == ranking::kBusy) return;
    // The own entry's read served the jump, found or not.
    if (boardFetching == kBoardFetchingOwn) useCachedPage = 0;
    boardFetching = kBoardNotFetching;
  }
  boardKey = key;
  if (ranking->HasFailed()) return;
  RankingReadDetails details;
  if (useCachedPage) {
    // A friends list has no read around the player.
    details.flags = RankingReadDetails::kOwnEntry;
    // Every read leaves its first rank as the own position; only this one may tell it.
    ranking->ownPosition = 0;
    // If the own entry cannot be read, the flag falls and the page read starts on the next call.
    if (!friendsOnly && ranking->StartFetch(key, details) == 0)
      boardFetching = kBoardFetchingOwn;
    else
      useCachedPage = 0;
    return;
  }
  // A friends page waits until the local friend list is ready.
  if (friendsOnly && !VX_CFriendListNULL::Get()->IsReady()) return;
  GAME_CRanking::Fetch fetch;
  if (!ranking->NextPage(key, startRank, &fetch)) return;
  details.rangeStart = uint32_t(fetch.start);
  details.rangeCount = uint32_t(fetch.count);
  if (fetch.friends) details.flags = RankingReadDetails::kFriends;
  if (ranking->StartFetch(key, details) == 0) boardFetching = kBoardFetchingPage;
}

// 2 for a failure or no ranking object, 1 while the count is unknown, 0 when entries can be read.
int32_t GAME_CNetworkModeWork::IsBoardBusy() const {
  if (!ranking || ranking->HasFailed()) return 2;
  return ranking->TotalCount(boardKey) < 0 ? 1 : 0;
}

int32_t GAME_CNetworkModeWork::GetBoardEntryCount() const { return ranking ? ranking->TotalCount(boardKey) : -1; }

// Turns the rank, counted from 1, into a list position counted from 0: rank 1 gives 0, and -1
// means no position.
int32_t GAME_CNetworkModeWork::GetOwnBoardPosition() const {
  return ranking ? ranking->OwnPosition(boardKey) - 1 : -1;
}

bool GAME_CNetworkModeWork::GetBoardEntry(int32_t index, GAME_CBoardEntry* entry) const {
  *entry = GAME_CBoardEntry{};
  entry->position = index;
  if (!ranking) {
    entry->state = GAME_CBoardEntry::kError;
    return false;
  }
  const GAME_CRankingCacheEntry* cached = CachedBoardEntry(*ranking, boardKey, index);
  if (!cached) {
    entry->state = ranking->HasFailed() ? GAME_CBoardEntry::kError : GAME_CBoardEntry::kLoading;
    return false;
  }
  entry->state = GAME_CBoardEntry::kReady;
  std::memcpy(entry->name, cached->name, sizeof entry->name);
  entry->name[sizeof entry->name - 1] = 0;
  entry->userId = cached->userId;
  // The replay handle lies in the id block directly behind the user id. The copy by bytes needs no
  // alignment there.
  std::memcpy(&entry->replayHandle, cached->idBlock + sizeof cached->userId, sizeof entry->replayHandle);
  const int32_t board = int32_t(boardKey & 0xFFFF);
  const uint32_t* v = cached->values;
  if (IsWinBoardNumber(board)) {
    // Widened to 64 bits before adding, so two large counters cannot wrap. 30 wins and 10 losses
    // give 40 played and a ratio of 75; no matches give 0 instead of a division by zero.
    const int64_t wins = v[0], losses = v[1], played = wins + losses;
    entry->value = uint64_t(wins);
    entry->losses = int32_t(v[1]);
    entry->winRatio = played ? float(wins) / float(played) * 100.0f : 0.0f;
    // Detail 1 of a win board counts the matches left unfinished.
    entry->incompleter = GAME_IsIncompleter(played + int64_t(v[2]), played);
    return true;
  }
  // Other boards keep a 64-bit value in two words, low word first: v[2] = 5 and v[3] = 1 give
  // 4294967301.
  entry->value = uint64_t(v[2]) | uint64_t(v[3]) << 32;
  // A fighter's rating board tells the fighter by its number (45 is fighter 0, 63 is fighter 18),
  // while the score boards carry it in v[0]. The points board and the rating board over all
  // fighters leave it at -1.
  if (board > kBoardRatingAll && board <= kBoardRatingAll + 19) entry->fighter = board - kBoardRatingAll - 1;
  else if (board != kBoardPoints && board != kBoardRatingAll) entry->fighter = int32_t(v[0]);
  return true;
}

void GAME_CNetworkModeWork::CancelBoard() {
  if (ranking) ranking->AcknowledgeFailure();
}

void GAME_CNetworkModeWork::ResetBoard() {
  if (ranking) ranking->Reset();
}
