// The leaderboards' requests and records and the reader and writer they go through (see
// ranking.h for the ranking object that builds them). Results of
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

