/*
 * Runs the storage jobs as small state machines: a start call sets the job's state, and poll calls
 * answer -100 until it has finished. The counter job reads, counts and writes back; the delete job
 * writes nothing over the same file; the title job fills the environment's block in place. The
 * jobs share request_, which is rebuilt before each transfer, and both counter jobs share
 * counterIndex_, so one must finish before the other starts.
 */
#include "game/online/online_storage_transfer.h"

#include <cstring>

#include "game/framework/game_env.h"
#include "game/online/replay_transfer.h"
#include "game/online/user_managed_storage.h"
#include "host/online/platform.h"

GAME_COnlineStorageTransfer* GetOnlineStorageTransfer() {
  static GAMESTEAM_COnlineStorageTransfer transfer;
  return &transfer;
}

const char* GAME_COnlineStorageTransfer::FileName(uint32_t index) {
  // The order follows the kFile numbers; an index from 4 up gets an empty string instead of
  // reading past the table.
  static const char* const kNames[] = {"DCARD.UMS", "DISCONNECT.UMS", "DISCONNECTP.UMS", "TMS.PACCS"};
  return index < 4 ? kNames[index] : "";
}

int GAME_COnlineStorageTransfer::WriteUserFile(uint32_t index, const void* data, uint32_t size) {
  // With own set, the platform variant puts in the signed-on user's id and the invalid share
  // handle, so the zero owner and handle passed here are not used.
  BuildUserRequest(request_, index, true, 0, 0, 0);
  return GetUserStorage()->Write(request_, data, size);
}

int GAME_COnlineStorageTransfer::ReadUserFile(uint32_t index, void* buffer, uint32_t size, uint32_t* sizeOut) {
  BuildUserRequest(request_, index, true, 0, 0, 0);
  return GetUserStorage()->Read(request_, buffer, size, sizeOut);
}

int GAME_COnlineStorageTransfer::PollUserStorage(const void* buffer) { return GetUserStorage()->Poll(buffer); }

void GAME_COnlineStorageTransfer::StartCounterUp(int flag) {
  counterIndex_ = flag ? kFileDisconnectP : kFileDisconnect;
  jobState[kJobCount] = kJobReading;
  issued_[kJobCount] = false;
  // The first step issues the read at once instead of waiting for the first poll.
  StepCounter();
}

int GAME_COnlineStorageTransfer::StepCounter() {
  VX_CUserManagedStorage* storage = GetUserStorage();
  uint32_t& state = jobState[kJobCount];
  bool& issued = issued_[kJobCount];
  if (state == kJobReading) {
    if (!issued) {
      counterBuffer_ = 0;
      counterRead_ = 0;
      BuildUserRequest(request_, counterIndex_, true, 0, 0, 0);
      // A read the storage does not take leaves issued false, so the next poll tries again; the
      // caller sees -100 either way.
      issued = storage->Read(request_, &counterBuffer_, 4, &counterRead_) == 0;
      return -100;
    }
    const int r = storage->Poll(&counterBuffer_);
    if (r == -100) return -100;
    // Only a read that returned the counter counts it up, and only while it is below the
    // limit; a larger word read stays as it is (the result screen adds none above 5).
    counter = r == 0 ? counterBuffer_ : 0;
    if (r == 0 && counter < kCounterLimit) ++counter;
    // A stored 3 goes back as 4 and a stored 5 as 5, while a failed read writes 0. The state
    // change then lets the write start within this same call.
    counterBuffer_ = counter;
    state = kJobWriting;
    issued = false;
  }
  if (state == kJobWriting) {
    if (!issued) {
      BuildUserRequest(request_, counterIndex_, true, 0, 0, 0);
      issued = storage->Write(request_, &counterBuffer_, 4) == 0;
      return -100;
    }
    // Any result but -100 ends the job, so a 0 from PollCounterUp means finished and does not tell
    // whether the write succeeded.
    if (storage->Poll(&counterBuffer_) == -100) return -100;
    state = kJobDone;
  }
  return 0;
}

int GAME_COnlineStorageTransfer::PollCounterUp() { return StepCounter(); }

void GAME_COnlineStorageTransfer::StartCounterDelete(int flag) {
  counterIndex_ = flag ? kFileDisconnectP : kFileDisconnect;
  jobState[kJobDelete] = kJobWriting;
  issued_[kJobDelete] = false;
  PollCounterDelete();
}

int GAME_COnlineStorageTransfer::PollCounterDelete() {
  // A job that was not started, or is already done, also answers 0.
  if (jobState[kJobDelete] != kJobWriting) return 0;
  VX_CUserManagedStorage* storage = GetUserStorage();
  if (!issued_[kJobDelete]) {
    BuildUserRequest(request_, counterIndex_, true, 0, 0, 0);
    issued_[kJobDelete] = storage->Write(request_, nullptr, 0) == 0;
    return -100;
  }
  if (storage->Poll(nullptr) == -100) return -100;
  jobState[kJobDelete] = kJobDone;
  return 0;
}

int GAME_COnlineStorageTransfer::StartTitleRead() {
  BuildUserRequest(request_, kFileTitle, true, 0, 0, 0);
  jobState[kJobTitle] = kJobReading;
  return GetTitleStorage()->Start(BuildTitleRequest(request_), GAME_GetTextTable()->GetBuffer(),
                                  GAME_CEnvPac::GetCapacity());
}

int GAME_COnlineStorageTransfer::PollTitleRead() {
  VX_CTitleManagedStorage* title = GetTitleStorage();
  if (title->Poll() == -100) return -100;
  jobState[kJobTitle] = kJobDone;
  GAME_CEnvPac* block = GAME_GetTextTable();
  // The byte count decides the outcome, not the result of Poll: 0 bytes resets the block, and
  // anything else is left to Accept.
  const uint32_t read = title->BytesRead();
  if (read == 0) {
    block->Reset();
    return 100;
  }
  return block->Accept(read) ? 0 : 100;
}

VX_CReplayUploader* GAMESTEAM_COnlineStorageTransfer::GetUploader() { return VXSTEAM_CReplayUploader::Get(); }
VX_CReplayDownloader* GAMESTEAM_COnlineStorageTransfer::GetDownloader() { return VXSTEAM_CReplayDownloader::Get(); }
VX_CUserManagedStorage* GAMESTEAM_COnlineStorageTransfer::GetUserStorage() {
  return VXSTEAM_CUserManagedStorage::Get();
}
VX_CTitleManagedStorage* GAMESTEAM_COnlineStorageTransfer::GetTitleStorage() {
  return VX_CTitleManagedStorageNULL::Get();
}

void GAMESTEAM_COnlineStorageTransfer::BuildUploadRequest(uint32_t* request, uint32_t value) {
  request[0] = kUploadTag;
  request[1] = value;
  request[2] = 21;
}

// The 64-bit ids are split low word first: owner 0x1122334455667788 gives request[2] = 0x55667788
// and request[3] = 0x11223344. Word 1 stays as the caller had it.
void GAMESTEAM_COnlineStorageTransfer::BuildDownloadRequest(uint32_t* request, uint64_t owner, uint64_t handle,
                                                            uint32_t size, uint32_t value) {
  request[0] = kDownloadTag;
  request[2] = uint32_t(owner);
  request[3] = uint32_t(owner >> 32);
  request[4] = value;
  request[5] = 21;
  request[6] = size;
  request[7] = 0;
  request[8] = uint32_t(handle);
  request[9] = uint32_t(handle >> 32);
}

void GAMESTEAM_COnlineStorageTransfer::BuildUserRequest(uint32_t* request, uint32_t index, bool own, uint64_t owner,
                                                        uint64_t handle, uint32_t value) {
  if (own) {
    owner = host::online::GetUserId();
    handle = host::online::kInvalidShareHandle;
  }
  request[0] = kUploadTag;
  request[2] = uint32_t(owner);
  request[3] = uint32_t(owner >> 32);
  request[4] = value;
  // Clears words 5 to 20, the name's 32 characters. The loop below only ORs bits in, so without
  // this the name of an earlier request would show through.
  std::memset(request + 5, 0, 16 * 4);
  const char* name = FileName(index);
  // Each character takes 16 bits, two to a word with the first in the low half: "DC" becomes
  // 0x00430044. The uint8_t cast keeps a negative char from spreading its sign into the other
  // half.
  for (int i = 0; i < 32 && name[i]; ++i) request[5 + i / 2] |= uint32_t(uint8_t(name[i])) << (16 * (i & 1));
  request[21] = 0;
  request[22] = uint32_t(handle);
  request[23] = uint32_t(handle >> 32);
}
