// A scripted leaderboard: each board holds at most the player's own entry, each call of a
// reader or writer operation answers the next scripted result (kBusy, success or kFailed;
// success once the script runs out), and the uploads it took are kept. Install swaps it in
// for the offline reader and writer; the destructor swaps them back.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "game/online/ranking.h"

class ScriptedLeaderboard : public VX_CRankingReader, public VX_CRankingWriter {
 public:
  ScriptedLeaderboard() {
    VX_CRankingReader::Install(this);
    VX_CRankingWriter::Install(this);
  }
  ~ScriptedLeaderboard() override {
    VX_CRankingReader::Install(nullptr);
    VX_CRankingWriter::Install(nullptr);
  }

  int32_t Read(const RankingReadRequest& request) override {
    board_ = request.board;
    reads.push_back(request);
    return Next(readStarts);
  }
  int32_t GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) override {
    const int32_t result = Next(readPolls);
    if (result != 0) return result;
    *head = RankingReadHead{};
    head->board = board_;
    const auto own = scores.find(board_);
    if (own != scores.end() && capacity > 0) {
      entries[0].columns[0].value = own->second;
      entries[0].globalRank = 1;
      head->count = 1;
      head->firstRank = 1;
    }
    return 0;
  }
  int32_t Write(const RankingUploadRequest& request) override {
    uploads.push_back(request);
    return Next(writeStarts);
  }
  int32_t GetResult() override { return Next(writePolls); }

  std::map<int32_t, int64_t> scores;  // board → the player's stored score
  std::deque<int32_t> readStarts, readPolls, writeStarts, writePolls;
  std::vector<RankingReadRequest> reads;
  std::vector<RankingUploadRequest> uploads;

 private:
  static int32_t Next(std::deque<int32_t>& script) {
    if (script.empty()) return 0;
    const int32_t result = script.front();
    script.pop_front();
    return result;
  }
  int32_t board_ = 0;
};
