// The board data file "ksrd.dat": the player's own running totals of the boards that add
// up (wins and losses), with the times of the last weekly and monthly reset. Parse checks
// bytes read from remote storage; the writer merges uploads into it before sending them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/online/ranking.h"

struct RankingBoardFile {
  static constexpr const char* kName = "ksrd.dat";
  static constexpr uint32_t kRecords = 128;
  struct Record {
    uint64_t score;
    uint64_t details[8];
  };
  uint32_t weeklyStamp = 0;
  uint32_t monthlyStamp = 0;
  Record records[kRecords] = {};

  static constexpr uint32_t kSize = 8 + kRecords * sizeof(Record);

  // Reads the file's bytes; null on success, else why they were refused (unchanged `out`).
  static const char* Parse(const uint8_t* data, size_t size, RankingBoardFile* out);
  // The file's bytes (kSize of them).
  void Serialize(uint8_t* out) const;
  // A new month or week since the stamps: zeroes those boards' records and stamps `now`.
  // Answers whether anything changed.
  bool StartPeriods(uint32_t now);
  // Each board of the request that adds up: the score becomes stored + requested; a detail
  // with its add flag stored + requested, with its replace flag the requested value, else
  // the stored one. Requests' board numbers must be valid.
  void MergeInto(RankingUploadRequest* request) const;
  // Stores the request's (merged) values of the boards that add up.
  void Store(const RankingUploadRequest& request);
};
static_assert(RankingBoardFile::kSize == 9224);
