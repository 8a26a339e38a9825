/*
 * Collects leaderboard pages into lists sorted by global rank and works out which page the cursor
 * needs next. NextPage names the page, StartFetch hands a request to the reader and selects its
 * key, and Collect is polled until it stops answering kBusy, passing a good result to Ingest.
 * requestedKey is the board asked for and loadedKey the one held; queries under another key get
 * "not loaded" answers. Win boards and all other boards have one list each, so a new board
 * replaces the earlier one of its kind.
 */
#include "game/online/ranking_board_cache.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kLookAround = 21;
constexpr int32_t kEnough = 20;

// The answer points into the vector, so it is good only until the list is next changed by Ingest,
// Trim or ClearLists.
const GAME_CRankingCacheEntry* FindPosition(const std::vector<GAME_CRankingCacheEntry>& list, int32_t position) {
  for (const GAME_CRankingCacheEntry& e : list)
    if (e.position == position) return &e;
  return nullptr;
}

void FillValues(int32_t board, const RankingEntry& r, uint32_t values[4]) {
  const auto word = [](int64_t v) { return uint32_t(uint64_t(v)); };
  if (board >= 1 && board <= 22) {
    values[0] = word(r.Score());
    values[1] = word(r.columns[1].value);
    values[2] = word(r.columns[2].value);
    values[3] = word(r.columns[3].value);
    return;
  }
  // The boards from 43 to 63 are left as rating or point boards, which have no second detail to
  // show; board 43 has no first one either.
  const bool scoreBoard = (board >= 23 && board <= 42) || board >= 64;
  values[0] = board == 43 ? 0 : word(r.columns[1].value);
  values[1] = scoreBoard ? word(r.columns[2].value) : 0;
  values[2] = word(r.Score());
  // The score is split into two words: 4,294,967,298 gives 2 in values[2] and 1 here.
  values[3] = uint32_t(uint64_t(r.Score()) >> 32);
}

}  // namespace

void GAME_CRanking::SelectBoard(uint32_t key) {
  // Forgetting the loaded key makes NextPage ask for a first page and Ingest empty the list.
  // Selecting the same key again keeps the entries, so further pages add to them.
  if (key != requestedKey) loadedKey = 0;
  requestedKey = key;
}

int32_t GAME_CRanking::StartFetch(uint32_t key, const RankingReadDetails& details) {
  RankingReadRequest request;
  request.board = int32_t(key & 0xFFFF);
  request.details = details;
  // The reader is asked before anything changes, so a refusal leaves the current board and flags
  // as they were.
  if (VX_CRankingReader::Get()->Read(request) != 0) return ranking::kBusy;
  SelectBoard(key);
  flags &= ~kFailureAcknowledged;
  return 0;
}

int32_t GAME_CRanking::Collect() {
  std::vector<RankingEntry> records(kMaxRecords);
  RankingReadHead head{};
  const int32_t result = VX_CRankingReader::Get()->GetResult(records.data(), kMaxRecords, &head);
  if (result == ranking::kBusy) return result;
  if (result != 0) {
    // Once acknowledged, polling the same failure again does not raise it a second time; the next
    // successful StartFetch lifts this.
    if (!(flags & kFailureAcknowledged)) flags |= kFetchFailed;
    return result;
  }
  Ingest(records.data(), kMaxRecords, head);
  return 0;
}

void GAME_CRanking::AcknowledgeFailure() {
  flags &= ~kFetchFailed;
  flags |= kFailureAcknowledged;
}

int32_t GAME_CRanking::TotalCount(uint32_t key) const {
  return (flags & kLoaded) && loadedKey == key ? totalCount : -1;
}

int32_t GAME_CRanking::OwnPosition(uint32_t key) const {
  return (flags & kLoaded) && loadedKey == key ? ownPosition : 0;
}

// Entries and loadedKey stay, so a later Ingest for the same key adds to the old list; ClearLists
// is what drops the entries.
void GAME_CRanking::Reset() {
  totalCount = 0;
  ownPosition = 0;
  flags &= ~kLoaded;
}

bool GAME_CRanking::Cached(int32_t position) const { return FindPosition(ListOf(loadedKey), position) != nullptr; }

bool GAME_CRanking::NextPage(uint32_t key, int32_t position, Fetch* fetch) const {
  const bool held = (flags & kLoaded) && loadedKey == key;
  *fetch = Fetch{};
  if (key & kFriendsKey) {
    fetch->friends = true;
    return !held;
  }
  const auto from = [&](int32_t start) {
    // Reader ranks start at 1 while positions start at 0. A cursor at position 50 asks from rank
    // 41, which is positions 40..69; near the top the start is held at 1.
    fetch->start = std::max(start, 1);
    fetch->count = kPage;
    return true;
  };
  if (!held) return from(position - 9);
  const int32_t n = totalCount;
  if (n == 0) return false;
  if (!Cached(position)) return from(position - 9);
  // Measures the unbroken run of cached entries around the cursor, at most 21 to either side. With
  // positions 0..29 held of 500 and the cursor at 25, b stops at 4 and a at 29, so 21 lie before
  // and 4 after.
  int32_t b = position, a = position;
  while (b > position - kLookAround && Cached(b - 1)) --b;
  while (a < position + kLookAround && Cached(a + 1)) ++a;
  const int32_t before = position - b, after = a - position;
  const bool atStart = b < 1, atEnd = a >= n - 1;
  if (atStart && atEnd) return false;
  if (atStart) return before >= after && after < kEnough ? from(a + 1) : false;
  if (!atEnd) {
    // Extends the shorter side once it has fewer than 20 entries. In that example it asks from
    // rank 30, which is position 29 again; Ingest drops the repeat.
    if (before >= after) return after < kEnough ? from(a + 1) : false;
    // Going back, b = 40 asks from rank 11, so the 30 entries end at position 39, right before the
    // run.
    return before < kEnough ? from(b - 29) : false;
  }
  return before > after || before >= kEnough ? false : from(b - 29);
}

const GAME_CRankingCacheEntry* GAME_CRanking::EntryAt(int32_t position) const { return FindPosition(mainList, position); }

const GAME_CRankingCacheEntry* GAME_CRanking::WinEntryAt(int32_t position) const {
  return FindPosition(winList, position);
}

void GAME_CRanking::FindOwnEntry(uint64_t userId) {
  const std::vector<GAME_CRankingCacheEntry>& list = ListOf(loadedKey);
  ownPosition = 0;
  // This is a place in the cached list, whereas Ingest takes ownPosition from the reader's head,
  // so the two can differ when the list does not start at rank 1.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].userId == userId) ownPosition = int32_t(i + 1);
}

void GAME_CRanking::ClearLists() {
  mainList.clear();
  winList.clear();
}

void GAME_CRanking::Trim(int32_t centre, int32_t halfWidth) {
  const int32_t low = std::max(centre - halfWidth, 0), high = centre + halfWidth;
  for (std::vector<GAME_CRankingCacheEntry>* list : {&mainList, &winList})
    std::erase_if(*list, [&](const GAME_CRankingCacheEntry& e) { return e.position < low || e.position > high; });
}

void GAME_CRanking::Ingest(const RankingEntry* records, uint32_t capacity, const RankingReadHead& head) {
  // The result is taken to belong to the key selected last, so selecting another board while a
  // read is running files its records under the wrong key.
  const uint32_t key = requestedKey;
  std::vector<GAME_CRankingCacheEntry>& list = ListOf(key);
  if (loadedKey != key) list.clear();
  for (uint32_t i = 0; i < capacity && records[i].globalRank != 0; ++i) {
    const RankingEntry& r = records[i];
    const auto at = std::lower_bound(list.begin(), list.end(), r.globalRank,
                                     [](const GAME_CRankingCacheEntry& e, int32_t rank) { return e.globalRank < rank; });
    // An entry already held is kept as it is, so overlapping pages do no harm, but changed values
    // appear only after the list has been emptied.
    if (at != list.end() && at->globalRank == r.globalRank) continue;
    GAME_CRankingCacheEntry e{};
    // Stops at 31 characters so the zeroed last byte ends the name; units outside ASCII become
    // '?'.
    for (size_t c = 0; c + 1 < sizeof e.name && c < std::size(r.name) && r.name[c]; ++c)
      e.name[c] = r.name[c] < 0x80 ? char(r.name[c]) : '?';
    e.userId = r.userId;
    // Copies from userId on into the fields behind it, so the result depends on the field order of
    // RankingEntry.
    std::memcpy(e.idBlock, &r.userId, sizeof e.idBlock);
    e.globalRank = r.globalRank;
    e.position = r.globalRank - 1;
    FillValues(head.board, r, e.values);
    list.insert(at, e);
  }
  totalCount = int32_t(head.count);
  if (key & kFriendsKey) {
    // Friends' global ranks have gaps, and an insertion shifts the rest, so the whole list is
    // renumbered: ranks 12, 340 and 5000 become 0, 1 and 2.
    for (size_t i = 0; i < list.size(); ++i) list[i].position = int32_t(i);
    totalCount = int32_t(list.size());
  }
  if (head.firstRank != 0) ownPosition = head.firstRank;
  loadedKey = key;
  flags |= kLoaded;
}
