/*
 * Carries out one cloud-storage job from start to end: Run clears the previous results, picks a
 * path by kind and folds its outcome into error. Uploads and writes send data, then need the
 * handle that Share obtains, which Attach uses in turn. Reads fetch either the player's own file
 * or a shared one, and both go through ReadUntilFull, which keeps its place in bytesRead. Steps
 * wait for results or sleep between attempts, so the job fields must stay unchanged until Run
 * returns.
 */
#include "game/online/storage_task.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "game/online/call_result_board.h"
#include "host/online/platform.h"

namespace online = host::online;

namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(VXSTEAM_CStorageTask::kPauseMs)); }

}  // namespace

VXSTEAM_CStorageTask::VXSTEAM_CStorageTask(const char* taskName) {
  // The name starts zeroed and at most 16 of its 17 bytes are copied, so a longer task name is cut
  // but still terminated.
  std::strncpy(name, taskName, sizeof name - 1);
}

void VXSTEAM_CStorageTask::Run() {
  error = 0;
  progress = 0.0f;
  bytesRead = 0;
  fileMissing = false;
  shareHandle = online::kInvalidShareHandle;
  bool ok = online::IsCloudEnabled();
  if (ok) {
    switch (kind) {
      case kUpload:
        // An empty upload succeeds at once, with no share handle; a write of size zero, below,
        // deletes the file instead.
        ok = size == 0 || (Write() && Share() && Attach());
        break;
      case kWrite:
        ok = size == 0 ? online::FileDelete(file) : Write() && Share();
        break;
      case kRead:
        ok = owner == online::GetUserId() ? ReadOwn(buffer) && Share() : ReadShared(buffer);
        break;
      case kDownload:
        data.assign(size, 0);
        ok = ReadShared(data.data());
        break;
    }
  }
  error = ok ? 0 : 1;
}

bool VXSTEAM_CStorageTask::Write() {
  // A file that already holds at least as much is rewritten in place; else the quota decides.
  const bool fits = online::FileExists(file) && uint32_t(online::GetFileSize(file)) >= size;
  uint64_t total = 0, available = 0;
  if (!fits && !(online::GetQuota(&total, &available) && available >= size)) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt) Pause();
    if (online::FileWrite(file, data.data(), size)) {
      progress = 1.0f;
      return true;
    }
  }
  return false;
}

bool VXSTEAM_CStorageTask::Share() {
  online::ClientEvent result;
  if (!CallResultBoard::Get()->Wait(online::FileShare(file), &result) || result.result != 1) return false;
  shareHandle = result.handle;
  return true;
}

bool VXSTEAM_CStorageTask::Attach() {
  if (!attach) return true;
  online::ClientEvent result;
  return CallResultBoard::Get()->Wait(online::AttachLeaderboardUGC(attachBoard, shareHandle), &result) &&
         result.result == 1;
}

bool VXSTEAM_CStorageTask::ReadOwn(uint8_t* to) {
  if (!online::FileExists(file)) {
    fileMissing = true;
    return false;
  }
  return ReadUntilFull(to, [&](uint8_t* at, uint32_t left) { return online::FileRead(file, at, left, bytesRead); });
}

bool VXSTEAM_CStorageTask::ReadUntilFull(uint8_t* to, const std::function<int32_t(uint8_t*, uint32_t)>& read) {
  // Reads go on at the next position until the size is reached; a file that comes back
  // short fails after five empty reads.
  for (int empty = 0; bytesRead < size;) {
    const int32_t n = read(to + bytesRead, size - bytesRead);
    if (n <= 0) {
      if (++empty == kAttempts) return false;
      Pause();
      continue;
    }
    bytesRead += uint32_t(n);
    // Cut to whole percent: 1 byte of 3 gives 33 / 100 = 0.33. The 64-bit product keeps large
    // files from overflowing.
    progress = float(uint64_t(bytesRead) * 100 / size) / 100.0f;
  }
  return true;
}

bool VXSTEAM_CStorageTask::ReadShared(uint8_t* to) {
  if (handle == online::kInvalidShareHandle) return false;
  bool downloaded = false;
  for (int failure = 0; !downloaded && failure < kAttempts; ++failure) {
    online::ClientEvent result;
    downloaded = CallResultBoard::Get()->Wait(online::UGCDownload(handle), &result) && result.result == 1;
    if (!downloaded) Pause();
  }
  if (!downloaded) return false;
  return ReadUntilFull(to, [&](uint8_t* at, uint32_t left) { return online::UGCRead(handle, at, left, bytesRead); });
}
