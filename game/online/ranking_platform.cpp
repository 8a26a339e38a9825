/*
 * Carries leaderboard requests to the platform and gathers the answers, one read and one upload at
 * a time. The reader finds a board by name and downloads its entries, driven by events, and
 * GetResult then filters them. The writer advances by Step through the data file before it finds
 * the boards and uploads to them. Both match events by call id and share the board table, where
 * the writer leaves the ranks that the reader reports.
 */
#include "game/online/ranking_platform.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/core/refusal_log.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_calendar.h"

namespace online = host::online;

namespace {

constexpr int32_t kAroundRange = 50;

VXSTEAM_CRankingWriter* platformWriter = nullptr;

// MonthParity answers 1 or 2, so it is a time before the week epoch, such as 0, that makes this
// fail; NameFor would then have no name for a weekly board.
bool ParitiesOf(uint32_t now, int32_t* month, int32_t* week) {
  *month = ranking_calendar::MonthParity(now);
  *week = ranking_calendar::WeekParity(now);
  return *month != 0 && *week != 0;
}

}  // namespace


VXSTEAM_CRankingReader::VXSTEAM_CRankingReader() { online::AddListener(this); }
VXSTEAM_CRankingReader::~VXSTEAM_CRankingReader() { online::RemoveListener(this); }

// Checks come before any change, so a refused request leaves the previous result readable. An
// answer of 0 only means accepted: if the platform call could not be made, the state is kFailed
// and GetResult reports it.
int32_t VXSTEAM_CRankingReader::Read(const RankingReadRequest& request) {
  if (IsBusy()) return ranking::kBusy;
  const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(request.board);
  int32_t month = 0, week = 0;
  if (!board || !ParitiesOf(online::GetServerRealTime(), &month, &week)) return ranking::kFailed;
  request_ = request;
  entries_.clear();
  total_ = 0;
  if (request.details.flags & RankingReadDetails::kLastRankOnly) {
    // No platform call is needed, since GetResult takes the rank from the board table.
    state_ = kDone;
    return 0;
  }
  call_ = online::FindLeaderboard(board->NameFor(month, week));
  state_ = call_ ? kFinding : kFailed;
  return 0;
}

void VXSTEAM_CRankingReader::OnPlatformEvent(const online::ClientEvent& e) {
  if (!call_ || e.call != call_) return;
  // Cleared first, so a repeated event with the same id is ignored; a follow-up call sets it
  // again.
  call_ = 0;
  if (e.result != 1) return Fail();
  if (state_ == kFinding && e.kind == online::ClientEvent::BoardFound) {
    const uint32_t flags = request_.details.flags;
    if (flags & (RankingReadDetails::kFriends | RankingReadDetails::kOwnEntry)) {
      const int range = flags & RankingReadDetails::kFriends ? online::kRangeFriends : online::kRangeAroundUser;
      call_ = online::DownloadLeaderboardEntries(e.handle, range, -kAroundRange, kAroundRange);
    } else {
      // A start of 1 and a count of 10 ask for the range 1 to 11; GetResult examines no more than
      // the first 10 entries.
      const int32_t start = int32_t(request_.details.rangeStart);
      call_ = online::DownloadLeaderboardEntries(e.handle, online::kRangeGlobal, start,
                                                 start + int32_t(request_.details.rangeCount));
    }
    state_ = call_ ? kDownloading : kFailed;
  } else if (state_ == kDownloading && e.kind == online::ClientEvent::ScoresDownloaded) {
    total_ = int32_t(e.size);
    online::BoardEntry entry;
    for (int i = 0; i < int(online::kMaxBoardEntries) && online::GetDownloadedLeaderboardEntry(e.call, i, &entry); ++i)
      entries_.push_back(entry);
    state_ = kDone;
  } else {
    Fail();
  }
}

// Uses nothing up, so it can be called again after success. The head is filled even without an
// entry buffer, which is enough for a last-rank request; other requests then get kFailed.
int32_t VXSTEAM_CRankingReader::GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) {
  if (IsBusy()) return ranking::kBusy;
  if (state_ != kDone) return ranking::kFailed;
  const uint32_t flags = request_.details.flags;
  const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(request_.board);
  if (head) {
    *head = RankingReadHead{};
    head->board = request_.board;
    head->friends = flags & RankingReadDetails::kFriends ? 1 : 0;
    head->lastRank = board ? board->lastRank : 0;
  }
  if (!entries || !head) return flags & RankingReadDetails::kLastRankOnly ? 0 : ranking::kFailed;
  // Records past the returned ones stay cleared (rank 0), which ends the list for the cache.
  std::memset(static_cast<void*>(entries), 0, sizeof(RankingEntry) * capacity);
  uint32_t n = 0;
  const auto take = [&](const online::BoardEntry& e) {
    if (n >= capacity) return;
    ranking::ToResultRecord(e, &entries[n++]);
    if (n == 1) head->firstRank = e.globalRank;
  };
  if (flags & RankingReadDetails::kFriends) {
    for (const online::BoardEntry& e : entries_)
      if (online::IsValidId(e.user)) take(e);
    head->count = n;
  } else if (flags & RankingReadDetails::kOwnEntry) {
    // The range around the player starts 50 places above; the player's own entry is the one asked for.
    const online::UserId own = online::GetUserId();
    for (const online::BoardEntry& e : entries_)
      if (e.user == own && online::IsValidId(e.user)) take(e);
    head->count = uint32_t(total_);
  } else {
    // The limit applies before filtering, so a skipped entry is not made up for by one further
    // down.
    const size_t examined = std::min<size_t>(entries_.size(), request_.details.rangeCount);
    for (size_t i = 0; i < examined; ++i)
      if (online::IsValidId(entries_[i].user) && entries_[i].globalRank <= total_) take(entries_[i]);
    head->count = uint32_t(total_);
  }
  return 0;
}

VXSTEAM_CRankingWriter::VXSTEAM_CRankingWriter() : result_(ranking::kFailed) { online::AddListener(this); }
VXSTEAM_CRankingWriter::~VXSTEAM_CRankingWriter() { online::RemoveListener(this); }

// Every board is checked before anything changes, and row 0, the "none" board, is refused. Weekly
// and monthly boards also add up, so they start at step 1 for the period reset and go on to the
// merge at 5; a request of absolute boards alone skips the file and starts at 9.
int32_t VXSTEAM_CRankingWriter::Write(const RankingUploadRequest& request) {
  if (step_) return ranking::kBusy;
  if (request.boardCount == 0 || request.boardCount > RankingUploadRequest::kMaxBoards) return ranking::kFailed;
  bool periodic = false, addsUp = false;
  for (uint32_t i = 0; i < request.boardCount; ++i) {
    const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(request.boards[i].number);
    if (!board || request.boards[i].number == 0) return ranking::kFailed;
    periodic |= (board->kind & (GAME_CRankingBoard::kMonthly | GAME_CRankingBoard::kWeekly)) != 0;
    addsUp |= !(board->kind & GAME_CRankingBoard::kAbsolute);
  }
  request_ = request;
  now_ = online::GetServerRealTime();
  // Rank 0 stands until the whole upload succeeds, so an old rank is not taken for the new one.
  for (uint32_t i = 0; i < request.boardCount; ++i) GAME_CRankingBoard::Get(request.boards[i].number)->lastRank = 0;
  step_ = periodic ? 1 : addsUp ? 5 : 9;
  return 0;
}

int32_t VXSTEAM_CRankingWriter::GetResult() { return step_ ? ranking::kBusy : result_; }

void VXSTEAM_CRankingWriter::Finish(int32_t result) {
  result_ = result;
  step_ = 0;
}

bool VXSTEAM_CRankingWriter::ReadFileInto(bool readOk) {
  if (!readOk) {
    // A missing file starts the totals from zero; a file that could not be read (or only in
    // part) is not written over with zeros.
    if (!store_.FileMissing()) return false;
    file_ = RankingBoardFile{};
    return true;
  }
  if (const char* reason = RankingBoardFile::Parse(store_.Data(), store_.BytesRead(), &file_)) {
    VX_LogRefusal("board data file", "%s", reason);
    return false;
  }
  return true;
}

// Steps 1, 2 and 4 read the file, reset ended periods and write it; 5, 6 and 8 read it again,
// merge and write; 9 and 10 upload. The reset must come first, or last month's totals would be
// added to the new month's. Starting a write adds 2 to the step, so 3 and 7 do not occur.
void VXSTEAM_CRankingWriter::Step() {
  uint8_t bytes[RankingBoardFile::kSize];
  int polled = 0;
  switch (step_) {
    case 1:
    case 5:
      if (!store_.StartRead(RankingBoardFile::kSize)) return Finish(ranking::kFailed);
      ++step_;
      return;
    case 2:
    case 6:
      if ((polled = store_.Poll()) == ranking::kBusy) return;
      if (!ReadFileInto(polled == 0)) return Finish(ranking::kFailed);
      if (step_ == 2) {
        file_.StartPeriods(now_);
      } else {
        // MergeInto turns the request's values into the new totals, so Store must follow it; step
        // 9 later uploads the same merged values.
        file_.MergeInto(&request_);
        file_.Store(request_);
      }
      file_.Serialize(bytes);
      // The store copies the bytes, so the local buffer may go when this returns.
      if (!store_.StartWrite(bytes, sizeof bytes)) return Finish(ranking::kFailed);
      step_ += 2;
      return;
    case 4:
    case 8:
      if ((polled = store_.Poll()) == ranking::kBusy) return;
      if (polled != 0) return Finish(ranking::kFailed);
      step_ = step_ == 4 ? 5 : 9;
      return;
    case 9:
      if (!StartBoardTasks()) return Finish(ranking::kFailed);
      step_ = 10;
      return;
    case 10: {
      bool failed = false;
      for (uint32_t i = 0; i < request_.boardCount; ++i) {
        if (!tasks_[i].done) return;
        failed |= tasks_[i].failed;
      }
      // Ranks are kept only if every board succeeded; after one failure all stay at the 0 that
      // Write set.
      if (!failed)
        for (uint32_t i = 0; i < request_.boardCount; ++i) GAME_CRankingBoard::Get(tasks_[i].number)->lastRank = tasks_[i].rank;
      return Finish(failed ? ranking::kFailed : 0);
    }
    default:
      return;
  }
}

bool VXSTEAM_CRankingWriter::StartBoardTasks() {
  int32_t month = 0, week = 0;
  if (!ParitiesOf(online::GetServerRealTime(), &month, &week)) return false;
  for (uint32_t i = 0; i < request_.boardCount; ++i) {
    BoardTask& task = tasks_[i];
    task = BoardTask{};
    task.number = request_.boards[i].number;
    const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(task.number);
    task.monthly = (board->kind & GAME_CRankingBoard::kMonthly) != 0;
    task.call = online::FindLeaderboard(board->NameFor(month, week));
    // With call id 0 no event can match this task, so it must end here or step 10 would wait
    // forever.
    task.done = task.failed = task.call == 0;
  }
  return true;
}

void VXSTEAM_CRankingWriter::OnPlatformEvent(const online::ClientEvent& e) {
  if (step_ != 10 || !e.call) return;
  for (uint32_t i = 0; i < request_.boardCount; ++i) {
    BoardTask& task = tasks_[i];
    if (task.done || task.call != e.call) continue;
    task.call = 0;
    if (e.result != 1 || (e.handle == 0 && !task.uploading)) {
      task.done = task.failed = true;
    } else if (!task.uploading && e.kind == online::ClientEvent::BoardFound) {
      const RankingUploadRequest::Block& block = request_.blocks[i];
      int32_t words[16];
      // Each 64-bit detail goes as two 32-bit words, low half first: 0x200000001 becomes 1, 2.
      // ToResultRecord joins them in the same order.
      for (int k = 0; k < 8; ++k) {
        words[2 * k] = int32_t(uint32_t(uint64_t(block.details[k])));
        words[2 * k + 1] = int32_t(uint32_t(uint64_t(block.details[k]) >> 32));
      }
      task.call = online::UploadLeaderboardScore(e.handle, online::kForceUpdate, ranking::UploadScore(block.score),
                                                 words, 16);
      if (task.monthly) monthlyBoard_ = e.handle;
      task.uploading = true;
      task.done = task.failed = task.call == 0;
    } else if (task.uploading && e.kind == online::ClientEvent::ScoreUploaded) {
      task.rank = e.rank;
      task.done = true;
    } else {
      task.done = task.failed = true;
    }
    return;
  }
}

void GAME_InitRanking() {
  // A second SetDefinitions would reset the stored ranks, so repeat calls stop here.
  if (platformWriter) return;
  GAME_CRankingBoard::SetDefinitions();
  static VXSTEAM_CRankingReader* reader = new VXSTEAM_CRankingReader;  // both live until exit
  platformWriter = new VXSTEAM_CRankingWriter;
  VX_CRankingReader::Install(reader);
  VX_CRankingWriter::Install(platformWriter);
}

VXSTEAM_CRankingWriter* GAME_GetRankingWriter() { return platformWriter; }
