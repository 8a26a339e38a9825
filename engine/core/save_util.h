// Save-file input and output: the system save "Save\kssave.dat" and the replays under
// "Save\Replay\" (relative to the working directory) are written, read, deleted, tested
// and listed by a worker thread per job, so the main thread never waits on the disk. The
// save task calls StartWorker every frame with the current request until it answers 0;
// the job's result code then stands in the request's result word. Writes go to a
// temporary file that is flushed and renamed, so an interrupted save keeps the old one,
// and a replay never replaces another replay's file. Also the documents-folder chain that
// the configuration files live under.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/name_buffer.h"

class VX_Timer;
struct VX_DateTime;

// What a job met that kept it from its work: the file or folder as a person would type it
// (forward slashes; "Save/..." relative to the game folder, the user's documents folder
// whole), why, and whether trying again can help: a folder that cannot be written, or a
// file that is not as large as a save, stays so until the person acts. An exists job also
// tells this of the folders a save is written into.
struct SaveUtilFailure {
  VX_String256 path;
  VX_String128 reason;
  uint32_t lasting = 0;
};

// What the save task hands the worker each frame: the manager's request and the memory
// it names. The buffers must stay untouched by the main thread until the job is collected.
struct SaveUtilRequest {
  uint32_t code = 0;  // 0 write, 1 read, 2 delete, 3 scan replays, 6 exists; others end at once
  uint32_t kind = 0;  // 0 system save, 1 replay
  int32_t replayIndex = -1;
  void* ioBlock = nullptr;  // the system save's block
  uint32_t ioSize = 0;
  uint8_t* replayRecord = nullptr;   // SaveUtil::kReplaySize bytes
  uint8_t* replayHeaders = nullptr;  // the replay list: kReplayListSize headers in a row
  VX_String64* replayNames = nullptr;
  uint32_t* result = nullptr;  // where the finished job's result code goes
  SaveUtilFailure* failure = nullptr;  // and what it met (emptied when nothing)
  // The save block's checksum: stamping (time at +4, complement at +0) and verifying.
  void (*checksum)(void* data, uint32_t size, int64_t now) = nullptr;
  int (*checksumOK)(const void* data, uint32_t size) = nullptr;
  // Runs on the main thread before a system-save job starts (writes the display settings).
  void (*beforeSystemSave)() = nullptr;
  // A system-save write first renames the file it replaces to this name in the same folder
  // (replacing an older one); the write fails when the file cannot be kept. Null: replace.
  const char* keepReplacedAs = nullptr;
};

class SaveUtil {
 public:
  enum : uint32_t { kOpNone = 0, kOpWrite = 1, kOpRead = 2, kOpScan = 3, kOpDelete = 4, kOpExists = 5 };
  enum : uint32_t {
    kResultOk = 0,
    kResultReadFailed = 102,
    kResultWriteFailed = 105,
    kResultAbsent = 109,
    kResultPresent = 110,
    kResultDeleteFailed = 111,
  };
  static constexpr uint32_t kReplaySize = 361960;
  static constexpr uint32_t kReplayHeaderOffset = 8;
  static constexpr uint32_t kReplayHeaderSize = 528;
  static constexpr uint32_t kReplayListSize = 50;
  // Where a header keeps its presence word and the save time that names its file.
  static constexpr uint32_t kPresenceWord = 8;
  static constexpr uint32_t kSaveTimeRecord = 80;

  SaveUtil() = default;
  ~SaveUtil();
  SaveUtil(const SaveUtil&) = delete;
  SaveUtil& operator=(const SaveUtil&) = delete;

  static SaveUtil* Get();

  // The user's documents folder; answers 0 when there is none.
  static int GetDocumentsPath(std::string* path);
  // Makes sure documents/maker/product/<user folder> exists, creating missing levels when
  // `create` is set (the user folder is named by the sixteen upper-case hex digits of
  // high and low); answers 1 and documents/maker/product/subFolder in `out`, or 0 with the
  // level that stopped it in `failure` (when given).
  static int MakeUserFolder(std::string* out, const char* maker, const char* product, uint32_t low, uint32_t high,
                            const char* subFolder, int create, SaveUtilFailure* failure = nullptr);
  // Makes every missing level of a folder path ("/" separated); answers 1, or 0 with, in
  // `failure` (when given), the deepest level that could not take the next one, or the
  // level a file stands in the way of.
  static int MakeFolders(const std::string& path, SaveUtilFailure* failure = nullptr);
  // Fills `failure` (when given) with the file or folder, what was met and whether it
  // lasts; answers `result`.
  static uint32_t Note(SaveUtilFailure* failure, const std::string& path, const char* reason, uint32_t lasting,
                       uint32_t result = 0);
  // The same for an attempt that ended with errno `error`: the reason names the error, and
  // it lasts when trying again cannot help (no room, no right, a read-only folder).
  static uint32_t Fail(SaveUtilFailure* failure, const std::string& path, const char* what, int error,
                       uint32_t result = 0);
  // Answers 1 while the job of the request runs, 0 once its result has been handed back.
  int StartWorker(const SaveUtilRequest& request);
  // Start-up tests for and reads the system save (a block of `size` bytes) ahead of its
  // requests, beside the other loads: the first exists job and the read after it then
  // answer what was found without touching the disk again, each started and collected
  // like any job (the display settings written as it starts). Any other system job waits
  // for the reading to end and drops what was read.
  void ReadSystemSaveAhead(uint32_t size);
  // Returns once no job runs (its result may still wait to be handed back).
  void WaitIdle() const;
  void Reset();
  // Reads a replay file's header: 0 unless the file is exactly kReplaySize bytes and the
  // header verifies.
  static int ReadReplayHeader(const char* path, void* header, int (*checksumOK)(const void*, uint32_t));
  // The path of a replay file of the list, as the game opens it.
  static std::string ReplayPath(const char* name);
  // Marks a replay header present and stamps its save time.
  static void StampReplay(void* header, const VX_DateTime& now);
  // The clock for stamps; the system's unless a test sets another.
  void SetTimer(VX_Timer* timer) { timer_ = timer; }

 private:
  struct Job {
    uint32_t op = kOpNone;
    uint32_t kind = 0;
    void* buffer = nullptr;
    uint32_t size = 0;
    int64_t saveTime = 0;
    VX_String256 folder;
    VX_String256 fileName;
    VX_String256 keepName;
    uint8_t* replayHeaders = nullptr;
    VX_String64* replayNames = nullptr;
    int (*checksumOK)(const void*, uint32_t) = nullptr;
  };

  // The system save's exists test and read, made ahead on their own thread.
  struct Ahead {
    std::thread thread;
    std::atomic<uint32_t> done{0};
    uint32_t size = 0;
    // The thread's until `done`.
    std::vector<uint8_t> block;
    uint32_t existsResult = 0, readResult = 0;
    SaveUtilFailure existsFailure, readFailure;
    bool existsTaken = false;
    bool answering = false;  // a request it serves has been started and not handed back
  };

  void PrepareJob(const Job& job);
  // The request answered from what was read ahead, as a job: 1 while it runs (the first
  // call starts it), 0 once handed back, -1 when the read ahead does not serve it.
  int AnswerFromAhead(const SaveUtilRequest& request);
  void DropAhead();
  void ThreadMain();
  uint32_t Write();
  uint32_t Read();
  uint32_t Exists();
  void Scan();
  // Makes the job's folder when it is missing (noting a failure).
  int EnsureJobFolder();
  std::string PathOf(const char* name) const;

  uint32_t started_ = 0;
  std::atomic<uint32_t> done_{1};
  std::atomic<uint32_t> result_{kResultOk};
  std::thread thread_;
  Job job_;
  // Written by the job's thread before it is done.
  SaveUtilFailure failure_;
  VX_Timer* timer_ = nullptr;
  std::unique_ptr<Ahead> ahead_;
};

// The short form of a replay header that a player profile carries (104 bytes).
struct GAME_CReplaySummary {
  uint64_t recordTime;  // seconds
  uint64_t saveTime;
  char names[2][32];
  uint8_t fighters[2];
  uint8_t result;  // 0 side 0 won, 1 side 1 won, 2 draw
  uint8_t version;
  uint32_t zero;
  uint64_t userIds[2];
};
static_assert(sizeof(GAME_CReplaySummary) == 104);

// The 528-byte header of a replay record.
struct GAME_CReplayHeader {
  static constexpr uint32_t kValidWord = 8;
  static constexpr uint32_t kRecordTime = 16;  // a 64-byte date-time record, as is kSaveTime
  static constexpr uint32_t kSaveTime = 80;
  static constexpr uint32_t kResult = 144;
  static constexpr uint32_t kNames = 148;  // side 0's 32 bytes, then side 1's
  static constexpr uint32_t kFighters = 212;
  static constexpr uint32_t kIdentity = 224;  // the recording player: u64 id, 32-byte name, 128 zero bytes
  static constexpr uint32_t kWord392 = 392;
  static constexpr uint32_t kVersion = 396;
  static constexpr uint32_t kUserIds = 400;
  static constexpr uint32_t kEnvironmentIndex = 416;
  static constexpr uint32_t kSpare = 420;  // 104 zero bytes
  static constexpr uint32_t kSpareSize = 104;
  static constexpr uint32_t kCurrentVersion = 3;

  // Clears the header and sets its defaults, with `now` as its creation time.
  static void Init(void* header, const VX_DateTime& now);
  // The summary's fields from the header; each name up to its zero (32 bytes at most),
  // the rest of the summary zero.
  static void ToSummary(GAME_CReplaySummary* summary, const void* header);
  // The summary's fields back into the header; a name takes at most 31 bytes and is
  // zero-filled; the valid word is 1 when both names are non-empty, else 0. The checksum
  // is left to the caller.
  static void FromSummary(void* header, const GAME_CReplaySummary& summary);
};
