// Leaderboard access for the result screens: GAME_CreateRanking makes a ranking object
// that builds score-upload requests and hands out the board reader and writer. Results of
// the reader and writer: kBusy (-100) while a request runs, below kFailed (100) success,
// kFailed or more failure. Until the network start-up installs the platform's reader and
// writer (ranking_platform.h) every request is refused with kFailed; tests install
// scripted ones (Install).
#pragma once
#include <cstddef>
#include <cstdint>

namespace ranking {
constexpr int32_t kBusy = -100;
constexpr int32_t kFailed = 100;
constexpr int32_t kMainScoreBoard = 23;
constexpr int32_t kMainVariantBoard = 64;
constexpr uint32_t kUploadBufferSize = 4096;
constexpr uint64_t kScoreUnit = 100000;
}  // namespace ranking

// The six words that follow a read request's board number: range start and count, three
// spare words and the flags (kOwnEntry: the player's own entry).
struct RankingReadDetails {
  static constexpr uint32_t kOwnEntry = 0x1;
  static constexpr uint32_t kFriends = 0x2;
  static constexpr uint32_t kLastRankOnly = 0x4;
  uint32_t rangeStart = 0;
  uint32_t rangeCount = 0;
  uint32_t spare[3] = {};
  uint32_t flags = 0;
};
static_assert(sizeof(RankingReadDetails) == 24);

struct RankingReadRequest {
  int32_t board = 0;
  RankingReadDetails details;
};

// One entry a read brings back (544 bytes).
struct RankingEntry {
  struct Column {
    uint32_t type;
    uint32_t spare;
    int64_t value;
  };
  char16_t name[128];
  int32_t globalRank;
  int32_t spare;
  Column columns[5];  // the score, details 0 to 2, a zero column
  uint64_t userId;
  uint64_t fileHandle;
  uint8_t reserved[184];
  // The entry's stored score.
  int64_t Score() const { return columns[0].value; }
};
static_assert(sizeof(RankingEntry) == 544);

// What came back with a read: `count` is how many entries were written.
struct RankingReadHead {
  int32_t board;
  uint32_t count;
  uint32_t friends;
  int32_t error;
  int32_t lastRank;
  int32_t firstRank;
};
static_assert(sizeof(RankingReadHead) == 24);

// An upload: up to 16 boards, each with its score, eight details and their add and
// replace flags.
struct RankingUploadRequest {
  static constexpr uint32_t kMaxBoards = 16;
  struct Block {
    int64_t score;
    int64_t details[8];
    uint8_t add[8];
    uint8_t replace[8];
  };
  uint32_t boardCount;
  uint32_t spare;
  struct {
    int32_t number;
    int32_t spare;
  } boards[kMaxBoards];
  Block blocks[kMaxBoards];
};
static_assert(sizeof(RankingUploadRequest) <= ranking::kUploadBufferSize);

class VX_CRankingReader {
 public:
  virtual ~VX_CRankingReader() = default;
  // The installed reader (one refusing everything until one is installed).
  static VX_CRankingReader* Get();
  // null: back to the offline reader.
  static void Install(VX_CRankingReader* reader);
  // Starts reading the request's board.
  virtual int32_t Read(const RankingReadRequest& request) {
    (void)request;
    return ranking::kFailed;
  }
  // Polls the read: at most `capacity` entries into `entries`, the head filled.
  virtual int32_t GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) {
    (void)entries, (void)capacity, (void)head;
    return ranking::kFailed;
  }
  virtual int32_t IsBusy() { return 0; }
  // One frame of the request's work (the networker's receive step).
  virtual void Step() {}
};

class VX_CRankingWriter {
 public:
  virtual ~VX_CRankingWriter() = default;
  static VX_CRankingWriter* Get();
  static void Install(VX_CRankingWriter* writer);
  // Starts uploading a copy of the request.
  virtual int32_t Write(const RankingUploadRequest& request) {
    (void)request;
    return ranking::kFailed;
  }
  virtual int32_t GetResult() { return ranking::kFailed; }
  virtual int32_t IsBusy() { return 0; }
  virtual void Step() {}
};

class GAMESTEAM_CRanking {
 public:
  VX_CRankingReader* GetReader() const { return VX_CRankingReader::Get(); }
  VX_CRankingWriter* GetWriter() const { return VX_CRankingWriter::Get(); }
  // Writes the board number into the request and answers it.
  RankingReadRequest* SetBoard(RankingReadRequest* request, int32_t board) const;
  // The score upload of the score mode (boards 23 and 24 + fighter) or of its variant
  // (64 and 65 + fighter) into the 4,096-byte buffer: for each board the total / 100,000,
  // detail 0 the fighter, detail 1 the settings index, both replaced. The pad and the
  // flag are carried for the platform; a fighter outside 0..18 uploads nothing (null).
  RankingUploadRequest* BuildScoreRequest(void* buffer, int32_t pad, uint32_t totalLow, uint32_t totalHigh,
                                          int32_t fighter, int32_t settingsIndex, uint32_t flag) const;
  RankingUploadRequest* BuildVariantRequest(void* buffer, int32_t pad, uint32_t totalLow, uint32_t totalHigh,
                                            int32_t fighter, int32_t settingsIndex, uint32_t flag) const;
  // The match upload for the player's own record (`own`; any other gives null): "POINT"
  // (43) the point total, "PSRALL" (44) the overall rating score with the rating value in
  // detail 0, the fighter's rating board (45 + fighter), then "WINALL" (1), the fighter's
  // win board (2 + fighter), the monthly (21) and weekly (22) win boards, each 1 for a win
  // and adding detail 0 = 1 for a loss. A fighter outside 0..18 counts as fighter 0.
  RankingUploadRequest* BuildMatchRequest(void* buffer, bool own, int32_t fighter, bool won, uint64_t pointTotal,
                                          int64_t ratingValue, int64_t overallScore, int64_t fighterScore) const;
  // The monthly win board (21) with score 0 and detail 2 replaced by the value (0 in mode 1);
  // for the own record only.
  RankingUploadRequest* BuildMonthlyDetailRequest(void* buffer, bool own, int32_t mode, int64_t value) const;
  // "POINT" (43) with the 64-bit score.
  RankingUploadRequest* BuildPointRequest(void* buffer, int64_t score) const;
  // Forgets the entries of earlier reads.
  void ClearLists() { cachedEntries = 0; }

  uint32_t cachedEntries = 0;

 private:
  RankingUploadRequest* Build(void* buffer, int32_t mainBoard, uint32_t totalLow, uint32_t totalHigh, int32_t fighter,
                              int32_t settingsIndex) const;
};

GAMESTEAM_CRanking* GAME_CreateRanking();
// Board 24 + category (23 for a negative category); the Ex form 65 + category (64).
int32_t GAME_GetRankingCategoryBoard(int32_t category);
int32_t GAME_GetRankingCategoryBoardEx(int32_t category);
