#include "engine/core/save_util.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/timer.h"
#include "host/app/paths.h"
#include "host/fs/file.h"
#include "host/fs/find.h"
#include "host/fs/safe_write.h"

static_assert(sizeof(VX_DateTime) == 64, "a save-time record is 64 bytes in a replay header");

namespace {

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

void ReplayFileName(VX_String256* name, int64_t saveTime, int step) {
  char text[32];
  std::snprintf(text, sizeof(text), "replay%d.dat", static_cast<int32_t>(static_cast<uint32_t>(saveTime) + step));
  name->Assign(text);
}

VX_Timer* SystemTimer() {
  static VXWin_HQTimer timer;
  return &timer;
}

}  // namespace

SaveUtil::~SaveUtil() {
  if (thread_.joinable()) thread_.join();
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
                             const char* subFolder, int create) {
  std::string documents;
  if (!GetDocumentsPath(&documents) || !EnsureFolder(documents, create)) return 0;
  char user[17];
  std::snprintf(user, sizeof(user), "%08X%08X", high, low);
  std::string makerPath = documents + "/" + maker;
  std::string productPath = makerPath + "/" + product;
  for (const std::string& level : {makerPath, productPath, productPath + "/" + user})
    if (!EnsureFolder(level, create)) return 0;
  *out = productPath + "/" + (subFolder ? subFolder : "");
  return 1;
}

void SaveUtil::StampReplay(void* header, const VX_DateTime& now) {
  auto* bytes = static_cast<uint8_t*>(header);
  uint32_t present = 1;
  std::memcpy(bytes + kPresenceWord, &present, 4);
  std::memcpy(bytes + kSaveTimeRecord, &now, sizeof(now));
}

void GAME_CReplayHeader::Init(void* header, const VX_DateTime& now) {
  auto* bytes = static_cast<uint8_t*>(header);
  std::memset(bytes, 0, SaveUtil::kReplayHeaderSize);
  std::memcpy(bytes + 16, &now, sizeof(now));
  VX_String32 dummy;
  dummy.Assign("Dummy");
  std::memcpy(bytes + 148, dummy.text, sizeof(dummy.text));
  std::memcpy(bytes + 180, dummy.text, sizeof(dummy.text));
  const uint32_t one = 1, three = 3;
  std::memcpy(bytes + 216, &one, 4);
  std::memcpy(bytes + 396, &three, 4);
}

int SaveUtil::ReadReplayHeader(const char* path, void* header, int (*checksumOK)(const void*, uint32_t)) {
  host::fs::ReadOnlyFile file;
  if (!file.Open(path) || file.Size() != kReplaySize) return 0;
  uint8_t bytes[kReplayHeaderSize];
  if (file.ReadAt(kReplayHeaderOffset, bytes, sizeof(bytes)) != sizeof(bytes)) return 0;
  if (!checksumOK || !checksumOK(bytes, sizeof(bytes))) return 0;
  std::memcpy(header, bytes, sizeof(bytes));
  return 1;
}

void SaveUtil::Reset() {
  if (thread_.joinable()) thread_.join();
  started_ = 0;
  done_.store(1, std::memory_order_release);
  result_.store(kResultOk, std::memory_order_release);
  job_ = Job();
}

int SaveUtil::StartWorker(const SaveUtilRequest& request) {
  if (started_) {
    if (!done_.load(std::memory_order_acquire)) return 1;
    uint32_t result = result_.load(std::memory_order_acquire);
    Reset();
    if (request.result) *request.result = result;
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
      StampReplay(header, now);
      if (request.checksum) request.checksum(header, kReplayHeaderSize, now.time);
      job.saveTime = now.time;
    } else if (request.replayNames && request.replayIndex >= 0 && uint32_t(request.replayIndex) < kReplayListSize) {
      job.fileName.Assign(request.replayNames[request.replayIndex].c_str());
    }
  }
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
    if (!job_.fileName.text[0]) ReplayFileName(&job_.fileName, job_.saveTime, 0);
  }
  started_ = 1;
  result_.store(kResultOk, std::memory_order_relaxed);
  done_.store(0, std::memory_order_release);
  // Requests without file work on this platform end at once with success.
  if (job_.op == kOpNone) {
    done_.store(1, std::memory_order_release);
    return;
  }
  thread_ = std::thread(&SaveUtil::ThreadMain, this);
}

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
    case kOpDelete:
      result = EnsureFolder(job_.folder.c_str(), 1) && host::fs::RemoveFile(PathOf(job_.fileName.c_str()))
                   ? kResultOk
                   : kResultDeleteFailed;
      break;
    case kOpExists:
      result = EnsureFolder(job_.folder.c_str(), 1) && host::fs::FileExists(PathOf(job_.fileName.c_str()))
                   ? kResultPresent
                   : kResultAbsent;
      break;
    case kOpScan:
      Scan();
      break;
  }
  result_.store(result, std::memory_order_relaxed);
  done_.store(1, std::memory_order_release);
}

uint32_t SaveUtil::Write() {
  std::string userFolder;
  if (!MakeUserFolder(&userFolder, kMaker, kProduct, 0, 0, "", 1)) return kResultWriteFailed;
  if (!job_.buffer || !EnsureFolder(job_.folder.c_str(), 1)) return kResultWriteFailed;
  if (job_.kind == 0) {
    const std::string path = PathOf(job_.fileName.c_str());
    if (job_.keepName.text[0] && host::fs::FileExists(path) &&
        !host::fs::RenameFile(path, PathOf(job_.keepName.c_str())))
      return kResultWriteFailed;
    host::fs::WriteResult r =
        host::fs::WriteFileSafely(path, job_.buffer, job_.size, host::fs::WriteMode::Replace);
    return r == host::fs::WriteResult::Written ? kResultOk : kResultWriteFailed;
  }
  for (int step = 0; step < kReplayNameTries; ++step) {
    ReplayFileName(&job_.fileName, job_.saveTime, step);
    host::fs::WriteResult r = host::fs::WriteFileSafely(PathOf(job_.fileName.c_str()), job_.buffer, job_.size,
                                                        host::fs::WriteMode::KeepExisting);
    if (r == host::fs::WriteResult::Written) return kResultOk;
    if (r == host::fs::WriteResult::Failed) break;
  }
  return kResultWriteFailed;
}

uint32_t SaveUtil::Read() {
  if (!job_.buffer || !EnsureFolder(job_.folder.c_str(), 1)) return kResultReadFailed;
  host::fs::ReadOnlyFile file;
  if (!file.Open(PathOf(job_.fileName.c_str()))) return kResultReadFailed;
  // Read aside and copy only a whole file: a short or failing read leaves the record the
  // game holds (a replay, the system block) as it was.
  std::vector<uint8_t> whole(job_.size);
  uint32_t done = 0;
  while (done < job_.size) {
    int64_t got = file.ReadAt(done, whole.data() + done, job_.size - done);
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  if (done != job_.size) return kResultReadFailed;
  std::memcpy(job_.buffer, whole.data(), job_.size);
  return kResultOk;
}

void SaveUtil::Scan() {
  if (!EnsureFolder(job_.folder.c_str(), 1) || !job_.replayHeaders || !job_.replayNames) return;
  host::fs::FindSearch search;
  host::fs::FindEntry entry;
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
      std::memset(header + kPresenceWord, 0, 4);
    }
    ++n;
  }
}
