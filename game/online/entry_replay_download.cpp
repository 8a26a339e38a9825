/*
 * Runs the download through the storage transfer's one shared downloader, so start comes first and
 * polling follows. A finished file passes through a static buffer to GAME_TakeEntryReplay, which
 * can replace the shared replay record.
 */
#include "game/online/entry_replay_download.h"

#include <cstring>

#include "game/online/online_storage_transfer.h"
#include "game/online/replay_data.h"
#include "host/online/platform.h"

namespace {

VX_CReplayDownloader* Downloader() { return GetOnlineStorageTransfer()->GetDownloader(); }

}  // namespace

int GAME_StartEntryReplayDownload(uint64_t handle) {
  uint32_t request[GAME_COnlineStorageTransfer::kRequestWords] = {};
  GetOnlineStorageTransfer()->BuildDownloadRequest(request, host::online::GetUserId(), handle, ReplayData::kFileSize, 0);
  return Downloader()->Download(request);
}

int GAME_PollEntryReplayDownload() {
  const int r = Downloader()->Poll(nullptr);
  // -100 means still running; other nonzero results count as failure.
  if (r == -100) return 0;
  if (r != 0) return 3;
  // Staged first: a short download must not mix half a record with the last one.
  static uint8_t staged[ReplayData::kFileSize];
  uint32_t size = ReplayData::kFileSize;
  if (Downloader()->CopyData(staged, &size) == 0) return 2;
  return GAME_TakeEntryReplay(staged, size);
}

int GAME_TakeEntryReplay(const void* data, uint32_t size) {
  if (size != ReplayData::kFileSize) return 2;
  ReplayData* replay = GetReplayData();
  // The copy precedes Verify, so a full-size record that fails verification has already replaced
  // the old one when 2 is returned.
  std::memcpy(replay->image, data, size);
  return replay->Verify() ? 1 : 2;
}

float GAME_GetEntryReplayProgress() {
  float progress = 0;
  Downloader()->IsBusy(&progress);
  return progress;
}
