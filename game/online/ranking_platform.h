// The platform's leaderboard reader and writer: boards found by name, entries downloaded
// and scores uploaded through the platform's board calls, the running totals kept in the
// board data file. Main thread: Step runs once a frame (the networker's receive step);
// call results come in through the platform's callback pump. GAME_InitRanking (network
// start-up) loads the board definitions and installs one reader and one writer.
#pragma once
#include <cstdint>
#include <vector>

#include "game/online/ranking.h"
#include "game/online/ranking_board_file.h"
#include "game/online/ranking_file_store.h"
#include "host/online/platform.h"

namespace ranking {
// What an upload sends of a 64-bit score: capped, so a total past the platform's signed
// 32-bit scores stays the largest one instead of wrapping.
int32_t UploadScore(int64_t score);
// Turns a downloaded entry into a result record.
void ToResultRecord(const host::online::BoardEntry& from, RankingEntry* to);
}  // namespace ranking

class VXSTEAM_CRankingReader : public VX_CRankingReader, public host::online::PlatformListener {
 public:
  VXSTEAM_CRankingReader();
  ~VXSTEAM_CRankingReader() override;
  // The head's count is the board's total (the number returned for friends); firstRank the
  // rank of the first returned entry.
  int32_t Read(const RankingReadRequest& request) override;
  int32_t GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) override;
  int32_t IsBusy() override { return state_ == kFinding || state_ == kDownloading; }
  void OnPlatformEvent(const host::online::ClientEvent& event) override;

 private:
  enum State { kIdle, kFinding, kDownloading, kDone, kFailed };
  void Fail() { state_ = kFailed; }
  State state_ = kIdle;
  RankingReadRequest request_{};
  host::online::CallId call_ = 0;
  int32_t total_ = 0;
  std::vector<host::online::BoardEntry> entries_;
};

class VXSTEAM_CRankingWriter : public VX_CRankingWriter, public host::online::PlatformListener {
 public:
  VXSTEAM_CRankingWriter();
  ~VXSTEAM_CRankingWriter() override;
  int32_t Write(const RankingUploadRequest& request) override;
  int32_t GetResult() override;
  int32_t IsBusy() override { return step_ != 0; }
  void Step() override;
  void OnPlatformEvent(const host::online::ClientEvent& event) override;
  // The monthly board of the last upload to it: where the replay file is attached.
  host::online::BoardHandle MonthlyBoard() const { return monthlyBoard_; }

 private:
  struct BoardTask {
    int32_t number = 0;
    host::online::CallId call = 0;
    bool uploading = false;
    bool done = false;
    bool failed = false;
    bool monthly = false;
    int32_t rank = 0;
  };
  void Finish(int32_t result);
  bool ReadFileInto(bool mustParse);
  bool StartBoardTasks();
  int step_ = 0;
  int32_t result_ = 0;
  uint32_t now_ = 0;
  RankingUploadRequest request_{};
  RankingBoardFile file_;
  VXSTEAM_CRankingFileStore store_;
  BoardTask tasks_[RankingUploadRequest::kMaxBoards];
  host::online::BoardHandle monthlyBoard_ = 0;
};

// Loads the board definitions and installs the platform's reader and writer (once).
void GAME_InitRanking();
// The installed platform writer, null before GAME_InitRanking.
VXSTEAM_CRankingWriter* GAME_GetRankingWriter();
