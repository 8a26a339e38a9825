/*
 * Carries out save, replay and folder work on threads beside the caller and hands each result back
 * through repeated StartWorker calls. A system request is first offered to the block read ahead;
 * otherwise StartWorker fills a Job, PrepareJob completes it and starts the thread, and ThreadMain
 * picks the file operation. The threads share job_, failure_ and result_, and done_ tells whose
 * turn it is: the worker stores 1 with release after its last write, and StartWorker loads it with
 * acquire before it reads them. The other functions move replay header fields by byte offset and
 * build the user's folder chain.
 */
#include "engine/core/save_util.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/timer.h"
#include "host/app/paths.h"
#include "host/fs/file.h"
#include "host/fs/find.h"
#include "host/fs/safe_write.h"

// StampReplay and Init copy the record whole, so its size must fit the header's layout: 16 + 64 =
// 80, where the save time begins, and 80 + 64 = 144, where the result begins.
static_assert(sizeof(VX_DateTime) == 64, "a save-time record is 64 bytes in a replay header");

namespace {

// Both folders end in their separator because PathOf and ReplayPath join folder and name with
// nothing between.
constexpr const char* kSaveFolder = "Save\\";
constexpr const char* kReplayFolder = "Save\\Replay\\";
constexpr const char* kSaveFileName = "kssave.dat";
constexpr const char* kMaker = "TORVANE";
constexpr const char* kProduct = "KSVRX";
// Names tried after a replay's own name is taken by another replay of the same second.
constexpr int kReplayNameTries = 1000;

int EnsureFolder(const std::string& path, int create) {
  if (host::fs::FolderExists(path)) return 1;
  return create ? host::fs::MakeFolder(path) : 0;
}

// Errors that stay until the person acts: trying again cannot help.
bool IsLasting(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case ENOTDIR:
    case EEXIST:
      return true;
    default:
      return false;
  }
}

void ReplayFileName(VX_String256* name, int64_t saveTime, int step) {
  char text[32];
  // The sum is made unsigned so that it wraps instead of overflowing, then shown as a signed
  // 32-bit number: time 1700000000 with step 2 gives "replay1700000002.dat". The longest name,
  // with a minus sign and ten digits, is 21 characters and fits.
  std::snprintf(text, sizeof(text), "replay%d.dat", static_cast<int32_t>(static_cast<uint32_t>(saveTime) + step));
  name->Assign(text);
}

VX_Timer* SystemTimer() {
  static VXWin_HQTimer timer;
  return &timer;
}

}  // namespace

SaveUtil::~SaveUtil() {
  // The worker uses this object's members, and destroying a thread that is still joinable ends the
  // program, so the running job is waited for first.
  if (thread_.joinable()) thread_.join();
  DropAhead();
}

SaveUtil* SaveUtil::Get() {
  static SaveUtil worker;
  return &worker;
}

int SaveUtil::GetDocumentsPath(std::string* path) {
  *path = host::DocumentsDir();
  return path->empty() ? 0 : 1;
}

int SaveUtil::MakeUserFolder(std::string* out, const char* maker, const char* product, uint32_t low, uint32_t high,
                             const char* subFolder, int create, SaveUtilFailure* failure) {
  std::string documents;
  if (!GetDocumentsPath(&documents)) return 0;
  char user[17];
  // The high half comes first: high 1 and low 0x2A give "000000010000002A", sixteen digits and the
  // closing zero.
  std::snprintf(user, sizeof(user), "%08X%08X", high, low);
  const std::string productPath = documents + "/" + maker + "/" + product;
  const std::string userPath = productPath + "/" + user;
  // Only the user folder is made or tested. The sub folder in the answer lies beside it under the
  // product folder, and is neither created nor checked here; `out` is left alone on failure.
  if (create ? !MakeFolders(userPath, failure) : !host::fs::FolderExists(userPath)) return 0;
  *out = productPath + "/" + (subFolder ? subFolder : "");
  return 1;
}

int SaveUtil::MakeFolders(const std::string& path, SaveUtilFailure* failure) {
  if (host::fs::FolderExists(path)) return 1;
  // Each level below the first that exists is made in turn.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    // The search starts at index 1, so a leading "/" makes no empty level: "/a/b" gives "/a",
    // then, with no slash left, the whole path.
    const std::string level = path.substr(0, slash);
    if (!host::fs::FolderExists(level) && !host::fs::MakeFolder(level)) {
      // A file in the way is named itself; otherwise the folder that takes nothing new.
      const int error = errno;
      // A level such as "/a" has its last slash at 0, which leaves no parent name to show, so the
      // level itself is reported.
      const size_t parent = level.rfind('/');
      if (error == EEXIST || error == ENOTDIR || parent == std::string::npos || parent == 0)
        Fail(failure, level, "cannot be made", error);
      else
        Fail(failure, level.substr(0, parent), "nothing can be made in it", error);
      return 0;
    }
    if (slash == std::string::npos) return 1;
  }
}

uint32_t SaveUtil::Note(SaveUtilFailure* failure, const std::string& path, const char* reason, uint32_t lasting,
                        uint32_t result) {
  // Without a place for the details the result still passes through, so callers can report and
  // return in one statement.
  if (!failure) return result;
  std::string shown = path;
  for (char& c : shown)
    if (c == '\\') c = '/';
  failure->path.Assign(shown.c_str());
  failure->reason.Assign(reason);
  failure->lasting = lasting;
  return result;
}

uint32_t SaveUtil::Fail(SaveUtilFailure* failure, const std::string& path, const char* what, int error,
                        uint32_t result) {
  char reason[sizeof(VX_String128)];
  std::snprintf(reason, sizeof(reason), "%s (%s)", what, std::strerror(error));
  // With ENOSPC, for example, "cannot be written" is followed by the system's text in brackets and
  // marked lasting; an error IsLasting does not list, such as EIO, is marked as worth another try.
  return Note(failure, path, reason, IsLasting(error) ? 1 : 0, result);
}

// Must run before the header's checksum is made, since the checksum is taken over the bytes
// written here. The offsets count from the header, not from the start of the replay record.
void SaveUtil::StampReplay(void* header, const VX_DateTime& now) {
  auto* bytes = static_cast<uint8_t*>(header);
  uint32_t present = 1;
  std::memcpy(bytes + kPresenceWord, &present, 4);
  std::memcpy(bytes + kSaveTimeRecord, &now, sizeof(now));
}

void GAME_CReplayHeader::Init(void* header, const VX_DateTime& now) {
  auto* bytes = static_cast<uint8_t*>(header);
  // The valid word at 8 and the save time stay zero, so a fresh header does not count as present
  // until StampReplay or FromSummary sets that word.
  std::memset(bytes, 0, SaveUtil::kReplayHeaderSize);
  std::memcpy(bytes + 16, &now, sizeof(now));
  VX_String32 dummy;
  dummy.Assign("Dummy");
  // 148 is kNames and 180 the second side's name, 32 bytes on. Below, 216 is side 1's fighter (212
  // + 4), while side 0's stays 0, and 396 is kVersion.
  std::memcpy(bytes + 148, dummy.text, sizeof(dummy.text));
  std::memcpy(bytes + 180, dummy.text, sizeof(dummy.text));
  const uint32_t one = 1, three = 3;
  std::memcpy(bytes + 216, &one, 4);
  std::memcpy(bytes + 396, &three, 4);
}

namespace {

void CopyReplayName(char* to, const char* from) {
  // Stopping at 31 keeps the last byte zero, even for a summary name that fills its 32 bytes
  // without one. Clearing all 32 first removes the tail of a longer earlier name.
  size_t n = 0;
  while (n < 31 && from[n]) ++n;
  std::memset(to, 0, 32);
  std::memcpy(to, from, n);
}

}  // namespace

void GAME_CReplayHeader::ToSummary(GAME_CReplaySummary* summary, const void* header) {
  const auto* bytes = static_cast<const uint8_t*>(header);
  GAME_CReplaySummary s = {};
  // Only the first 8 bytes of each 64-byte time record go into the summary.
  std::memcpy(&s.recordTime, bytes + kRecordTime, 8);
  std::memcpy(&s.saveTime, bytes + kSaveTime, 8);
  for (int side = 0; side < 2; ++side) {
    const char* name = reinterpret_cast<const char*>(bytes + kNames + 32 * side);
    size_t n = 0;
    while (n < 32 && name[n]) ++n;
    std::memcpy(s.names[side], name, n);  // its zero is already there
    // The header holds a 4-byte word per fighter and the summary one byte: the word's lowest on a
    // little-endian machine, so 7 stored as 07 00 00 00 reads back as 7. FromSummary widens it
    // again.
    s.fighters[side] = bytes[kFighters + 4 * side];
    std::memcpy(&s.userIds[side], bytes + kUserIds + 8 * side, 8);
  }
  s.result = bytes[kResult];
  s.version = bytes[kVersion];
  *summary = s;
}

// Writes only what a summary carries. Everything else, including the last 56 bytes of each time
// record, stays as the header had it, so the caller must bring a header that is already set up.
void GAME_CReplayHeader::FromSummary(void* header, const GAME_CReplaySummary& summary) {
  auto* bytes = static_cast<uint8_t*>(header);
  std::memcpy(bytes + kRecordTime, &summary.recordTime, 8);
  std::memcpy(bytes + kSaveTime, &summary.saveTime, 8);
  uint32_t valid = 1;
  for (int side = 0; side < 2; ++side) {
    char* name = reinterpret_cast<char*>(bytes + kNames + 32 * side);
    CopyReplayName(name, summary.names[side]);
    if (!name[0]) valid = 0;
    const uint32_t fighter = summary.fighters[side];
    std::memcpy(bytes + kFighters + 4 * side, &fighter, 4);
    std::memcpy(bytes + kUserIds + 8 * side, &summary.userIds[side], 8);
  }
  const uint32_t result = summary.result, version = summary.version;
  std::memcpy(bytes + kResult, &result, 4);
  std::memcpy(bytes + kVersion, &version, 4);
  std::memcpy(bytes + kValidWord, &valid, 4);
}

int SaveUtil::ReadReplayHeader(const char* path, void* header, int (*checksumOK)(const void*, uint32_t)) {
  host::fs::ReadOnlyFile file;
  if (!file.Open(path) || file.Size() != kReplaySize) return 0;
  // Read into a local copy first, so the caller's header changes only once the checksum holds. A
  // null checksumOK counts as a failed check.
  uint8_t bytes[kReplayHeaderSize];
  if (file.ReadAt(kReplayHeaderOffset, bytes, sizeof(bytes)) != sizeof(bytes)) return 0;
  if (!checksumOK || !checksumOK(bytes, sizeof(bytes))) return 0;
  std::memcpy(header, bytes, sizeof(bytes));
  return 1;
}

void SaveUtil::Reset() {
  // The join comes before the clearing because a running worker still reads job_ and writes
  // failure_. Called during a job, this blocks until the disk work ends and its result is lost.
  // The block read ahead and the timer are kept.
  if (thread_.joinable()) thread_.join();
  started_ = 0;
  done_.store(1, std::memory_order_release);
  result_.store(kResultOk, std::memory_order_release);
  job_ = Job();
  failure_ = SaveUtilFailure();
}

void SaveUtil::ReadSystemSaveAhead(uint32_t size) {
  DropAhead();
  ahead_ = std::make_unique<Ahead>();
  ahead_->size = size;
  // The thread gets the Ahead object and not this SaveUtil, so it never touches job_ or failure_
  // of a job running beside it. The pointer stays valid because DropAhead joins before it frees.
  ahead_->thread = std::thread([ahead = ahead_.get()] {
    // Made here, not on the calling thread: the block's fresh pages are slow to fault in.
    ahead->block.resize(ahead->size);
    // A local SaveUtil runs Exists and Read directly on this thread, with no worker of its own.
    SaveUtil reader;
    reader.job_.kind = 0;
    reader.job_.buffer = ahead->block.data();
    reader.job_.size = ahead->size;
    reader.job_.folder.Assign(kSaveFolder);
    reader.job_.fileName.Assign(kSaveFileName);
    ahead->existsResult = reader.Exists();
    ahead->existsFailure = reader.failure_;
    // What Exists noted about the folders belongs to the exists answer; left in place it would be
    // handed out again with a good read.
    reader.failure_ = SaveUtilFailure();
    if (ahead->existsResult == kResultPresent) {
      ahead->readResult = reader.Read();
      ahead->readFailure = reader.failure_;
    }
    ahead->done.store(1, std::memory_order_release);
    ahead->done.notify_all();
  });
}

void SaveUtil::DropAhead() {
  if (!ahead_) return;
  // The thread writes into the object freed below, so it must have ended; this waits on the disk
  // if the reading is not done.
  if (ahead_->thread.joinable()) ahead_->thread.join();
  ahead_.reset();
}

int SaveUtil::AnswerFromAhead(const SaveUtilRequest& request) {
  if (!ahead_ || request.kind != 0) return -1;
  const bool done = ahead_->done.load(std::memory_order_acquire) != 0;
  // The served order is one exists, then one read. A second exists, or a read before the exists
  // was collected, is not served from here.
  const bool exists = request.code == 6 && !ahead_->existsTaken;
  // existsResult is read only after existsTaken, which is set once the thread has been joined, so
  // the test never races with the thread. A read of another size goes to the disk.
  const bool read = request.code == 1 && ahead_->existsTaken && ahead_->existsResult == kResultPresent &&
                    request.ioSize == ahead_->size;
  if (!exists && !read) {
    // Another system job waits for the reading to end, as for any running job: dropping it
    // sooner would have the main thread wait on the disk.
    if (!done) return 1;
    DropAhead();
    return -1;
  }
  // Answered as a job: started on this call, handed back on a later one.
  if (!ahead_->answering) {
    ahead_->answering = true;
    if (request.beforeSystemSave) request.beforeSystemSave();
    return 1;
  }
  if (!done) return 1;
  // From here the thread is gone and its block and results can be read freely.
  if (ahead_->thread.joinable()) ahead_->thread.join();
  ahead_->answering = false;
  ahead_->existsTaken = true;
  const uint32_t result = read ? ahead_->readResult : ahead_->existsResult;
  // Copied, not referenced, because DropAhead below may free the original before it is handed on.
  const SaveUtilFailure failure = read ? ahead_->readFailure : ahead_->existsFailure;
  if (read && result == kResultOk && request.ioBlock) std::memcpy(request.ioBlock, ahead_->block.data(), request.ioSize);
  // Nothing is left to serve once the save is read, or found absent.
  if (read || ahead_->existsResult != kResultPresent) DropAhead();
  if (request.result) *request.result = result;
  if (request.failure) *request.failure = failure;
  return 0;
}

// A job takes at least two calls: one starts it and answers 1, later ones answer 1 until done_ is
// set, and the next collects it and answers 0. The collecting call looks only at the request's
// result and failure pointers; one more call after the 0 starts a new job.
int SaveUtil::StartWorker(const SaveUtilRequest& request) {
  // The read ahead is asked only while no job is started, so a job's result cannot be mistaken for
  // its answer.
  if (!started_) {
    const int answered = AnswerFromAhead(request);
    if (answered >= 0) return answered;
  }
  if (started_) {
    if (!done_.load(std::memory_order_acquire)) return 1;
    // Result and failure are copied out before Reset, which sets both back to their defaults.
    uint32_t result = result_.load(std::memory_order_acquire);
    const SaveUtilFailure failure = failure_;
    Reset();
    if (request.result) *request.result = result;
    if (request.failure) *request.failure = failure;
    return 0;
  }

  Job job;
  job.kind = request.kind;
  job.replayHeaders = request.replayHeaders;
  job.replayNames = request.replayNames;
  job.checksumOK = request.checksumOK;
  if (request.kind == 0) {
    job.buffer = request.ioBlock;
    job.size = request.ioSize;
    if (request.keepReplacedAs) job.keepName.Assign(request.keepReplacedAs);
  } else {
    job.buffer = request.replayRecord;
    job.size = kReplaySize;
    if (request.code == 0 && request.replayRecord) {
      uint8_t* header = request.replayRecord + kReplayHeaderOffset;
      VX_DateTime now;
      (timer_ ? timer_ : SystemTimer())->GetDateTime(&now);
      // Stamp, then checksum, then thread: the checksum covers the stamped header, and the worker
      // must find the record finished. The same time names the file, so name and header agree
      // unless that name is taken.
      StampReplay(header, now);
      if (request.checksum) request.checksum(header, kReplayHeaderSize, now.time);
      job.saveTime = now.time;
    } else if (request.replayNames && request.replayIndex >= 0 && uint32_t(request.replayIndex) < kReplayListSize) {
      job.fileName.Assign(request.replayNames[request.replayIndex].c_str());
    }
  }
  // Request codes and job operations are numbered differently: delete is 2 here and 4 there,
  // exists 6 here and 5 there.
  switch (request.code) {
    case 0:
      job.op = kOpWrite;
      break;
    case 1:
      job.op = kOpRead;
      break;
    case 2:
      job.op = kOpDelete;
      break;
    case 3:
      job.op = kOpScan;
      break;
    case 6:
      job.op = kOpExists;
      break;
    default:
      job.op = kOpNone;
      break;
  }
  if (job.kind == 0 && request.beforeSystemSave) request.beforeSystemSave();
  PrepareJob(job);
  return 1;
}

void SaveUtil::PrepareJob(const Job& job) {
  job_ = job;
  if (job_.kind == 0) {
    job_.folder.Assign(kSaveFolder);
    job_.fileName.Assign(kSaveFileName);
  } else {
    job_.folder.Assign(kReplayFolder);
    // A write gets its name from the save time. A job with neither a listed name nor a time gets
    // "replay0.dat", which Scan does not look at.
    if (!job_.fileName.text[0]) ReplayFileName(&job_.fileName, job_.saveTime, 0);
  }
  started_ = 1;
  result_.store(kResultOk, std::memory_order_relaxed);
  // Cleared before the thread starts: later, it could wipe out the worker's 1 and the job would
  // never be collected.
  done_.store(0, std::memory_order_release);
  // Requests without file work on this platform end at once with success.
  if (job_.op == kOpNone) {
    done_.store(1, std::memory_order_release);
    return;
  }
  // thread_ is not joinable here, because StartWorker comes this far only after Reset joined the
  // last one; assigning over a joinable thread ends the program.
  thread_ = std::thread(&SaveUtil::ThreadMain, this);
}

std::string SaveUtil::ReplayPath(const char* name) { return std::string(kReplayFolder) + name; }

std::string SaveUtil::PathOf(const char* name) const { return std::string(job_.folder.c_str()) + name; }

void SaveUtil::ThreadMain() {
  uint32_t result = kResultOk;
  switch (job_.op) {
    case kOpWrite:
      result = Write();
      break;
    case kOpRead:
      result = Read();
      break;
    // A failed removal is told by the result code alone; only trouble with the folder fills
    // failure_.
    case kOpDelete:
      result = EnsureJobFolder() && host::fs::RemoveFile(PathOf(job_.fileName.c_str())) ? kResultOk
                                                                                        : kResultDeleteFailed;
      break;
    case kOpExists:
      result = Exists();
      break;
    case kOpScan:
      // A scan has no result code of its own and ends with kResultOk even when the folder cannot
      // be made; failure_ then tells why.
      Scan();
      break;
  }
  // Relaxed is enough, since the release store to done_ that follows publishes the result and
  // failure_ with it.
  result_.store(result, std::memory_order_relaxed);
  done_.store(1, std::memory_order_release);
  done_.notify_all();
}

void SaveUtil::WaitIdle() const {
  // Waits only while the value is 0, so it returns at once when idle. Nothing is joined or
  // collected; StartWorker still has to do that.
  done_.wait(0, std::memory_order_acquire);
  if (ahead_) ahead_->done.wait(0, std::memory_order_acquire);
}

int SaveUtil::EnsureJobFolder() {
  if (EnsureFolder(job_.folder.c_str(), 1)) return 1;
  Fail(&failure_, job_.folder.c_str(), "cannot be made", errno);
  return 0;
}

uint32_t SaveUtil::Write() {
  std::string userFolder;
  // Called for its effect: the user folder must exist or be made before anything is saved, for
  // replays too. The returned path is not used.
  if (!MakeUserFolder(&userFolder, kMaker, kProduct, 0, 0, "", 1, &failure_)) return kResultWriteFailed;
  if (!job_.buffer || !EnsureJobFolder()) return kResultWriteFailed;
  if (job_.kind == 0) {
    const std::string path = PathOf(job_.fileName.c_str());
    // A first save has no file to keep, so the rename is skipped rather than failing the write.
    if (job_.keepName.text[0] && host::fs::FileExists(path) &&
        !host::fs::RenameFile(path, PathOf(job_.keepName.c_str())))
      return Fail(&failure_, path, "cannot be kept aside", errno, kResultWriteFailed);
    host::fs::WriteResult r =
        host::fs::WriteFileSafely(path, job_.buffer, job_.size, host::fs::WriteMode::Replace);
    if (r == host::fs::WriteResult::Written) return kResultOk;
    return Fail(&failure_, path, "cannot be written", errno, kResultWriteFailed);
  }
  // Any answer but Written or Failed moves on to the next second's name: with "replay100.dat"
  // taken, step 1 tries "replay101.dat". The time stamped in the header does not change.
  for (int step = 0; step < kReplayNameTries; ++step) {
    ReplayFileName(&job_.fileName, job_.saveTime, step);
    host::fs::WriteResult r = host::fs::WriteFileSafely(PathOf(job_.fileName.c_str()), job_.buffer, job_.size,
                                                        host::fs::WriteMode::KeepExisting);
    if (r == host::fs::WriteResult::Written) return kResultOk;
    if (r == host::fs::WriteResult::Failed)
      return Fail(&failure_, PathOf(job_.fileName.c_str()), "cannot be written", errno, kResultWriteFailed);
  }
  return kResultWriteFailed;
}

uint32_t SaveUtil::Exists() {
  // The answer is settled before the folders are probed, so a present save is still reported
  // present when nothing can be written; the trouble travels in failure_ beside it.
  const uint32_t result =
      EnsureJobFolder() && host::fs::FileExists(PathOf(job_.fileName.c_str())) ? kResultPresent : kResultAbsent;
  // Whether a save could be written: the folders it goes into are there and take files.
  std::string userFolder;
  // Only the first trouble is kept, so one already noted by EnsureJobFolder is not overwritten.
  if (job_.kind == 0 && !failure_.path.text[0] &&
      MakeUserFolder(&userFolder, kMaker, kProduct, 0, 0, "", 1, &failure_) &&
      !host::fs::CanWriteInFolder(job_.folder.c_str()))
    Fail(&failure_, job_.folder.c_str(), "nothing can be written in it", errno);
  return result;
}

uint32_t SaveUtil::Read() {
  if (!job_.buffer || !EnsureJobFolder()) return kResultReadFailed;
  host::fs::ReadOnlyFile file;
  if (!file.Open(PathOf(job_.fileName.c_str())))
    return Fail(&failure_, PathOf(job_.fileName.c_str()), "cannot be opened", errno, kResultReadFailed);
  // Read aside and copy only a whole file: a short or failing read leaves the record the
  // game holds (a replay, the system block) as it was.
  std::vector<uint8_t> whole(job_.size);
  uint32_t done = 0;
  // A read may bring less than asked: 600 of 1000 bytes, then 400 from offset 600. Zero or a
  // negative count ends the loop.
  while (done < job_.size) {
    int64_t got = file.ReadAt(done, whole.data() + done, job_.size - done);
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  if (done != job_.size) {
    // A file read to its end that is not as large as the record is no save: it stays so.
    if (file.Size() != job_.size) {
      char what[sizeof(VX_String128)];
      std::snprintf(what, sizeof(what), "holds %llu bytes, not the %u of a whole file",
                    static_cast<unsigned long long>(file.Size()), job_.size);
      return Note(&failure_, PathOf(job_.fileName.c_str()), what, 1, kResultReadFailed);
    }
    return Fail(&failure_, PathOf(job_.fileName.c_str()), "cannot be read whole", errno, kResultReadFailed);
  }
  std::memcpy(job_.buffer, whole.data(), job_.size);
  return kResultOk;
}

void SaveUtil::Scan() {
  if (!EnsureJobFolder() || !job_.replayHeaders || !job_.replayNames) return;
  host::fs::FindSearch search;
  host::fs::FindEntry entry;
  // Counts filled slots, so slots from n on keep what the caller put there. The order is that of
  // the search, not of time.
  uint32_t n = 0;
  for (int more = search.First(PathOf("replay*"), &entry); more && n < kReplayListSize; more = search.Next(&entry)) {
    // Only names that end in ".dat": a copy an interrupted write left beside a replay
    // ("replay5.dat.a1B2c3") is not a second replay.
    if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".dat") != 0) continue;
    // A name the list cannot hold whole, or one with a '\' (a folder separator in the
    // game's paths), would later address some other file.
    if (entry.name.size() >= sizeof(VX_String64) || entry.name.find('\\') != std::string::npos) continue;
    uint8_t* header = job_.replayHeaders + n * kReplayHeaderSize;
    if (ReadReplayHeader(PathOf(entry.name.c_str()).c_str(), header, job_.checksumOK)) {
      job_.replayNames[n].Assign(entry.name.c_str());
    } else {
      // A file that fails the check still takes its slot, but a zero presence word marks it as
      // holding no replay.
      std::memset(header + kPresenceWord, 0, 4);
    }
    ++n;
  }
}
