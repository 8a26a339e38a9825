// The network-mode work's leaderboard pages: which board a menu's kind and index name,
// when the board cache fetches, and what an entry shows.
#include <cstring>

#include "game/online/network_mode.h"
#include "game/online/ranking.h"
#include "game/online/ranking_boards.h"
#include "game/online/search_results.h"

namespace {

// A family takes kFighters + 1 consecutive ids with its all-fighters board first, so the rating
// family that starts at 44 runs to 63.
constexpr int32_t kFighters = 19;
constexpr int32_t kWinAllBoard = 1, kMonthlyWinBoard = 21, kPointBoard = 43, kRatingAllBoard = 44;
constexpr int32_t kLastWinBoard = 22;

// Index 0 the family's board over all fighters, n the board of fighter n - 1.
int32_t FamilyBoard(int32_t allBoard, int32_t index) {
  // Both ends are valid: index 3 in the rating family gives 44 + 3 = 47, the board of fighter 2.
  // An index outside 0 to 19 gives 0, which RequestBoard treats as no board.
  if (index < 0 || index > kFighters) return 0;
  return index == 0 ? allBoard : allBoard + index;
}

// The range also decides which cached record GetBoardEntry reads and how it interprets the values.
bool IsWinBoard(int32_t board) { return board >= kWinAllBoard && board <= kLastWinBoard; }

// GetBoardEntry recovers the board from the low 16 bits of the key, so board ids have to fit
// there.
uint32_t KeyOf(int32_t board, int32_t friendsOnly) {
  return uint32_t(board) | (friendsOnly ? GAME_CRanking::kFriendsKey : 0u);
}

}  // namespace

int32_t GAME_CNetworkModeWork::BoardOfKind(int32_t kind, int32_t index) {
  switch (kind) {
    case 0:
      return FamilyBoard(kWinAllBoard, index);
    case 1:
      return kMonthlyWinBoard;
    case 2:
      return FamilyBoard(ranking::kMainScoreBoard, index);
    case 3:
      return FamilyBoard(ranking::kMainVariantBoard, index);
    case 4:
      return kPointBoard;
    case 5:
      return FamilyBoard(kRatingAllBoard, index);
    default:
      // Other kinds pass the index through as the board id itself, once it is within the board
      // count.
      return index > 0 && index < GAME_CRankingBoard::kCount ? index : 0;
  }
}

// A fetch spans several calls: one call starts it, and later calls collect it. While it is busy
// nothing else happens, so a new board or page waits for the running fetch to end.
void GAME_CNetworkModeWork::RequestBoard(int32_t startRank, int32_t kind, int32_t index, int32_t friendsOnly) {
  if (!ranking) return;
  if (boardFetching) {
    const int32_t result = ranking->Collect();
    if (result == ranking::kBusy) return;
    boardFetching = 0;
    if (useCachedPage && result == 0) ownPageFetched = 1;
  }
  if (ranking->HasFailed()) return;
  const int32_t board = BoardOfKind(kind, index);
  if (board == 0) return;
  const uint32_t key = KeyOf(board, friendsOnly);
  ranking->SelectBoard(key);
  RankingReadDetails details;
  const bool ownPage = useCachedPage && !friendsOnly;
  if (ownPage) {
    // The own entry is not read again while its key is still the loaded one.
    if (ownPageFetched && ranking->LoadedKey() == key) return;
    details.flags = RankingReadDetails::kOwnEntry;
  } else {
    // The system's only friend list is always ready, so a friends page never waits for it.
    GAME_CRanking::Fetch fetch;
    if (!ranking->NextPage(key, startRank, &fetch)) return;
    details.flags = fetch.friends ? RankingReadDetails::kFriends : 0;
    details.rangeStart = uint32_t(fetch.start);
    details.rangeCount = uint32_t(fetch.count);
  }
  if (ranking->StartFetch(key, details) != 0) {
    // If the own-entry read cannot start, this mode is dropped and the next call pages through
    // NextPage instead.
    if (ownPage) useCachedPage = 0;
    return;
  }
  boardFetching = 1;
}

int GAME_CNetworkModeWork::IsBoardBusy() const {
  if (!ranking) return 1;
  if (ranking->HasFailed()) return 2;
  // A negative total means the count is not known yet; an empty board has 0 and counts as ready.
  return ranking->TotalCount(ranking->requestedKey) < 0 ? 1 : 0;
}

int32_t GAME_CNetworkModeWork::GetBoardEntryCount() const {
  return ranking ? ranking->TotalCount(ranking->requestedKey) : -1;
}

bool GAME_CNetworkModeWork::GetBoardEntry(int32_t index, GAME_CBoardEntry* entry) const {
  *entry = GAME_CBoardEntry{};
  const int busy = IsBoardBusy();
  if (busy != 0) {
    entry->state = busy == 2 ? GAME_CBoardEntry::kError : GAME_CBoardEntry::kLoading;
    return false;
  }
  const int32_t board = int32_t(ranking->requestedKey & 0xFFFF);
  const GAME_CRankingCacheEntry* cached = IsWinBoard(board) ? ranking->WinEntryAt(index) : ranking->EntryAt(index);
  if (!cached) return false;
  entry->state = GAME_CBoardEntry::kReady;
  entry->position = cached->position;
  std::memcpy(entry->name, cached->name, sizeof entry->name);
  entry->name[sizeof entry->name - 1] = 0;
  const uint32_t* v = cached->values;
  if (IsWinBoard(board)) {
    // Wins, losses, then the two details; the second counts the matches left unfinished.
    entry->value = v[0];
    entry->losses = v[1];
    // The sum is made in 64 bits so two large counts cannot wrap. 30 wins and 10 losses give 40
    // played and a rate of 75.0; no matches give 0.
    const uint64_t played = uint64_t(v[0]) + v[1];
    entry->winRate = played ? float(double(v[0]) * 100.0 / double(played)) : 0.0f;
    // With 40 played and 5 unfinished this passes 45 started and 40 finished.
    entry->incompleter = GAME_IsIncompleter(int64_t(played + v[3]), int64_t(played));
    // The replay handle lies in the id block directly behind the user id; copying bytes avoids any
    // alignment demand.
    std::memcpy(&entry->replayHandle, cached->idBlock + sizeof cached->userId, sizeof entry->replayHandle);
    return true;
  }
  // Score and rating boards keep the fighter in detail 0; the point board has none.
  entry->fighter = board == kPointBoard ? 0 : int32_t(v[0]);
  // The low half is in v[2] and the high half in v[3]: 5 and 1 make 4294967301.
  entry->value = uint64_t(v[2]) | uint64_t(v[3]) << 32;
  return true;
}

void GAME_CNetworkModeWork::CancelBoard() {
  if (ranking) ranking->AcknowledgeFailure();
}

void GAME_CNetworkModeWork::ResetBoard() {
  if (ranking) ranking->Reset();
}
